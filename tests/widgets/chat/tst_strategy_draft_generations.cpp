#include "support/test_registry.h"

#include "models/strategy_draft_payload_v1.h"
#include "models/strategy_draft_payload_v2.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "widgets/chat/strategy_draft_parts.h"
#include "widgets/chat/strategy_draft_ratification_card_v3.h"
#include "widgets/chat/strategy_sheet/strategy_draft_v2_sheet.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using Json = nlohmann::ordered_json;

namespace {

struct Answered {
    int finalized = 0;
    int refined = 0;
};

// The first-version ratification card ("v3 card") or the second-version sheet ("v2 sheet") of
// a small draft, shown, counting the answers it hands over in `answered`.
std::unique_ptr<StrategyDraftAnswers> generationOf(const QString& generation, Answered& answered,
                                                   bool busy = false)
{
    std::unique_ptr<StrategyDraftAnswers> widget;
    const auto refine = [&answered] { ++answered.refined; };
    if (generation == QLatin1String("v3 card")) {
        const auto draft = StrategyDraftPayloadV1::fromJson(
            Json{{"narrative", "Regulars come back."}, {"conversationId", "c-1"}});
        if (!draft) {
            qFatal("fixture draft does not read");
        }
        widget = std::make_unique<StrategyDraftRatificationCardV3>(
            *draft, busy, [&answered] { ++answered.finalized; }, refine);
    } else {
        const auto draft = StrategyDraftPayloadV2::fromJson(
            Json{{"proposedName", "Grow"}, {"proposedNarrative", "Reply fast."}});
        if (!draft) {
            qFatal("fixture draft does not read");
        }
        widget = std::make_unique<StrategyDraftV2Sheet>(
            *draft, busy, [&answered](const QString&, const QString&) { ++answered.finalized; },
            refine);
    }
    widget->resize(560, 900);
    widget->show();
    return widget;
}

} // namespace

// What the two generations of the strategy draft do alike, a row each: the ribbon over them
// and their two answers.
class TestStrategyDraftGenerations final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ribbon_data()
    {
        QTest::addColumn<QString>("generation");
        QTest::addColumn<QString>("title");
        QTest::newRow("v3 card") << "v3 card"
                                 << "Drafted for you";
        QTest::newRow("v2 sheet") << "v2 sheet"
                                  << "Ready to go live";
    }

    void ribbon()
    {
        QFETCH(QString, generation);
        QFETCH(QString, title);
        Answered answered;
        auto widget = generationOf(generation, answered);
        QCOMPARE(
            widget->findChild<StyledTextLabel*>(QStringLiteral("strategyDraftRibbonTitle"))->text(),
            title);
        // The brand's own word, not the app's name.
        QCOMPARE(widget->findChild<StyledTextLabel*>(QStringLiteral("strategyDraftByline"))->text(),
                 QStringLiteral("Quobel \u00B7 just now"));
    }

    void answersRunTheCallbacksUnlessBusy_data()
    {
        QTest::addColumn<QString>("generation");
        QTest::newRow("v3 card") << "v3 card";
        QTest::newRow("v2 sheet") << "v2 sheet";
    }

    void answersRunTheCallbacksUnlessBusy()
    {
        QFETCH(QString, generation);
        Answered answered;
        auto widget = generationOf(generation, answered);
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        QCOMPARE(widget->lockInButton()->accessibleName(), QStringLiteral("Lock it in"));
        QCOMPARE(widget->tweakButton()->accessibleName(), QStringLiteral("Tweak something"));
        QTest::mouseClick(widget->lockInButton(), Qt::LeftButton);
        QTest::mouseClick(widget->tweakButton(), Qt::LeftButton);
        QCOMPARE(answered.finalized, 1);
        QCOMPARE(answered.refined, 1);
        widget->setBusy(true);
        QVERIFY(widget->isBusy());
        QVERIFY(!widget->lockInButton()->isEnabled());
        QVERIFY(!widget->tweakButton()->isEnabled());
        QTest::mouseClick(widget->lockInButton(), Qt::LeftButton);
        QTest::mouseClick(widget->tweakButton(), Qt::LeftButton);
        QCOMPARE(answered.finalized, 1);
        QCOMPARE(answered.refined, 1);
        widget->setBusy(false);
        QTest::mouseClick(widget->tweakButton(), Qt::LeftButton);
        QTest::mouseClick(widget->lockInButton(), Qt::LeftButton);
        QCOMPARE(answered.refined, 2);
        QCOMPARE(answered.finalized, 2);
    }

    void startingBusyTakesNoAnswer_data() { answersRunTheCallbacksUnlessBusy_data(); }

    void startingBusyTakesNoAnswer()
    {
        QFETCH(QString, generation);
        Answered answered;
        auto widget = generationOf(generation, answered, true);
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        QVERIFY(!widget->lockInButton()->isEnabled());
        QVERIFY(!widget->tweakButton()->isEnabled());
        QTest::mouseClick(widget->lockInButton(), Qt::LeftButton);
        QTest::mouseClick(widget->tweakButton(), Qt::LeftButton);
        QCOMPARE(answered.finalized + answered.refined, 0);
    }
};

KELD_TEST(TestStrategyDraftGenerations);
#include "tst_strategy_draft_generations.moc"
