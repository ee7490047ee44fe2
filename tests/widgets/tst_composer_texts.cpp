#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "state/composer_capabilities.h"
#include "state/composer_texts.h"

#include <QTest>

namespace {

const QString kDefault = QStringLiteral("Ask anything");

std::shared_ptr<const ComposerCapabilities> caps(bool bound, bool pending,
                                                 std::optional<QString> hint = {},
                                                 std::optional<QString> disclaimer = {})
{
    ComposerCapabilities::Fields f;
    if (bound) {
        f.literalBinding = LiteralSendBinding{QStringLiteral("WhatsApp"), QStringLiteral("Dana")};
    }
    f.paPending = pending;
    f.youModeHint = std::move(hint);
    f.youDisclaimer = std::move(disclaimer);
    return ComposerCapabilities::make(std::move(f));
}

} // namespace

Q_DECLARE_METATYPE(std::shared_ptr<const ComposerCapabilities>)

class TestComposerTexts final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void hint_data()
    {
        QTest::addColumn<ComposerMode>("mode");
        QTest::addColumn<std::shared_ptr<const ComposerCapabilities>>("capabilities");
        QTest::addColumn<QString>("hint");
        using M = ComposerMode;
        QTest::newRow("you unbound: default") << M::you << caps(false, false) << kDefault;
        QTest::newRow("you bound") << M::you << caps(true, false) << "Type your reply…";
        QTest::newRow("you bound, draft pending")
            << M::you << caps(true, true)
            << "Type your reply… (Quobel Keld's draft above will be set aside)";
        QTest::newRow("page hint wins over pending")
            << M::you << caps(true, true, QStringLiteral("Reply to Dana")) << "Reply to Dana";
        QTest::newRow("refine bound")
            << M::youPlusAiRefine << caps(true, false) << "Tell Quobel Keld how to reply…";
        QTest::newRow("refine bound, pending") << M::youPlusAiRefine << caps(true, true)
                                               << "Tell Quobel Keld how to refine the draft above…";
        QTest::newRow("refine unbound: default")
            << M::youPlusAiRefine << ComposerCapabilities::aiOnly() << kDefault;
        QTest::newRow("regen unbound: default") << M::aiRegen << caps(false, true) << kDefault;
    }
    void hint()
    {
        QFETCH(ComposerMode, mode);
        QFETCH(std::shared_ptr<const ComposerCapabilities>, capabilities);
        QFETCH(QString, hint);
        QCOMPARE(ComposerTexts::hintFor(mode, *capabilities, kDefault), hint);
    }

    void disclaimer_data()
    {
        QTest::addColumn<ComposerMode>("mode");
        QTest::addColumn<std::shared_ptr<const ComposerCapabilities>>("capabilities");
        QTest::addColumn<QString>("disclaimer");
        using M = ComposerMode;
        const QString generic =
            QStringLiteral("Quobel Keld AI may make mistakes. Please double-check its output.");
        QTest::newRow("no capabilities")
            << M::youPlusAiRefine << ComposerCapabilities::aiOnly() << generic;
        QTest::newRow("unbound you, pending") << M::you << caps(false, true) << generic;
        QTest::newRow("regen pending")
            << M::aiRegen << caps(true, true)
            << "Quobel Keld will draft a fresh reply, replacing the one above.";
        QTest::newRow("regen")
            << M::aiRegen << caps(true, false)
            << "Quobel Keld will draft a reply from scratch and show it above for your approval.";
        QTest::newRow("refine pending")
            << M::youPlusAiRefine << caps(true, true)
            << "Quobel Keld will rewrite the draft to Dana using your guidance. You'll see the new "
               "version above for approval.";
        QTest::newRow("refine")
            << M::youPlusAiRefine << caps(true, false)
            << "Quobel Keld will draft a reply to Dana on WhatsApp from this thread and your "
               "guidance, then bring it back for your approval.";
        QTest::newRow("you pending") << M::you << caps(true, true)
                                     << "Sending your text directly to Dana. Quobel Keld's draft "
                                        "will be set aside.";
        QTest::newRow("you") << M::you << caps(true, false)
                             << "Sending directly to Dana on WhatsApp.";
        QTest::newRow("page disclaimer wins over pending")
            << M::you << caps(true, true, {}, QStringLiteral("Goes straight to Dana."))
            << "Goes straight to Dana.";
    }
    void disclaimer()
    {
        QFETCH(ComposerMode, mode);
        QFETCH(std::shared_ptr<const ComposerCapabilities>, capabilities);
        QFETCH(QString, disclaimer);
        QCOMPARE(ComposerTexts::disclaimerFor(mode, *capabilities), disclaimer);
    }

    void statusTextsAndNames()
    {
        QCOMPARE(ComposerTexts::aiStatusText(AiStatusRowState::idle),
                 QStringLiteral("Quobel Keld's draft is shown above for your review."));
        QCOMPARE(ComposerTexts::aiStatusText(AiStatusRowState::drafting),
                 QStringLiteral("Quobel Keld is drafting…"));
        QCOMPARE(ComposerTexts::aiStatusText(AiStatusRowState::drafted),
                 QStringLiteral("Drafted — review above."));
        QCOMPARE(enumText(AiStatusRowState::drafted), QStringLiteral("AiStatusRowState.drafted"));
        QCOMPARE(enumText(ComposerMode::youPlusAiRefine),
                 QStringLiteral("ComposerMode.youPlusAiRefine"));
    }

    void defaultModeFollowsTheBinding()
    {
        QCOMPARE(caps(true, false)->defaultMode(), ComposerMode::you);
        QCOMPARE(caps(true, true)->defaultMode(), ComposerMode::youPlusAiRefine);
        QCOMPARE(ComposerCapabilities::aiOnly()->defaultMode(), ComposerMode::youPlusAiRefine);
        QVERIFY(ComposerCapabilities::aiOnly() == ComposerCapabilities::aiOnly());
    }
};

KELD_TEST(TestComposerTexts);
#include "tst_composer_texts.moc"
