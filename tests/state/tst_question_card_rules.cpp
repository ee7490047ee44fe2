#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "models/picked_values.h"
#include "models/question_card_rules.h"

#include <QTest>

#include <optional>

namespace {
using OptInt = std::optional<qint64>;
using OptText = std::optional<QString>;

QString describe(const QuestionResponse& r)
{
    return QStringLiteral("[%1] text=%2 confirmed=%3")
        .arg(r.selectedValues().join(QLatin1Char(',')),
             r.freeText() ? QStringLiteral("\"%1\"").arg(*r.freeText()) : QStringLiteral("none"),
             r.confirmed() ? (*r.confirmed() ? QStringLiteral("yes") : QStringLiteral("no"))
                           : QStringLiteral("none"));
}
} // namespace

class TestQuestionCardRules final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void picksKeepPickingOrder_data()
    {
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("a b c, unpick a, pick a again gives b c a")
            << QStringList{"a", "b", "c", "a", "a"} << QStringList{"b", "c", "a"};
        QTest::newRow("a tapped twice is unpicked") << QStringList{"a", "a"} << QStringList{};
        QTest::newRow("picking order, not option order")
            << QStringList{"c", "a"} << QStringList{"c", "a"};
    }

    void picksKeepPickingOrder()
    {
        QFETCH(QStringList, taps);
        QFETCH(QStringList, expected);
        PickedValues picked;
        for (const QString& tap : taps) {
            picked.toggle(tap);
        }
        QCOMPARE(picked.values(), expected);
    }

    void multiSelectHint_data()
    {
        QTest::addColumn<int>("picked");
        QTest::addColumn<OptInt>("min");
        QTest::addColumn<OptInt>("max");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("canSubmit");
        QTest::newRow("no limits, no pick asks for one")
            << 0 << OptInt() << OptInt() << "Pick at least one to continue." << false;
        QTest::newRow("min 1 reads like no limit")
            << 0 << OptInt(1) << OptInt() << "Pick at least one to continue." << false;
        QTest::newRow("one pick is enough without limits")
            << 1 << OptInt() << OptInt() << "" << true;
        QTest::newRow("min 0 submittable at once") << 0 << OptInt(0) << OptInt() << "" << true;
        QTest::newRow("min 2, no pick")
            << 0 << OptInt(2) << OptInt() << "Pick at least 2 to continue." << false;
        QTest::newRow("min 2, one pick")
            << 1 << OptInt(2) << OptInt() << "Pick at least 2 to continue." << false;
        QTest::newRow("min 2, two picks") << 2 << OptInt(2) << OptInt() << "" << true;
        QTest::newRow("max 2, three picks: over-limit hint, never blocks")
            << 3 << OptInt() << OptInt(2)
            << "Picked 3. The AI suggested up to 2 — you can still continue." << true;
        QTest::newRow("max 2, two picks: no hint") << 2 << OptInt() << OptInt(2) << "" << true;
        QTest::newRow("over the max wins over the min")
            << 3 << OptInt(4) << OptInt(2)
            << "Picked 3. The AI suggested up to 2 — you can still continue." << false;
    }

    void multiSelectHint()
    {
        QFETCH(int, picked);
        QFETCH(OptInt, min);
        QFETCH(OptInt, max);
        QFETCH(QString, hint);
        QFETCH(bool, canSubmit);
        QCOMPARE(QuestionCardRules::multiSelectHint(picked, min, max), hint);
        QCOMPARE(QuestionCardRules::multiSelectCanSubmit(picked, min, false, {}), canSubmit);
    }

    void freeTextMakesChoicesSubmittable_data()
    {
        QTest::addColumn<bool>("allowFreeText");
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("canSubmit");
        QTest::newRow("typed text with free text allowed") << true << "Something else" << true;
        QTest::newRow("blanks only count as empty") << true << "  \n\t " << false;
        QTest::newRow("text without free text allowed is ignored") << false << "Typed" << false;
    }

    void freeTextMakesChoicesSubmittable()
    {
        QFETCH(bool, allowFreeText);
        QFETCH(QString, other);
        QFETCH(bool, canSubmit);
        QCOMPARE(QuestionCardRules::multiSelectCanSubmit(0, std::nullopt, allowFreeText, other),
                 canSubmit);
        QCOMPARE(QuestionCardRules::radioCanSubmit(std::nullopt, allowFreeText, other), canSubmit);
        QVERIFY(QuestionCardRules::radioCanSubmit(QStringLiteral("a"), allowFreeText, other));
    }

    void proseCanSubmit_data()
    {
        QTest::addColumn<bool>("allowEmpty");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("canSubmit");
        QTest::newRow("empty allowed") << true << "" << true;
        QTest::newRow("blanks not allowed") << false << "   " << false;
        QTest::newRow("text") << false << " an answer " << true;
    }

    void proseCanSubmit()
    {
        QFETCH(bool, allowEmpty);
        QFETCH(QString, text);
        QFETCH(bool, canSubmit);
        QCOMPARE(QuestionCardRules::proseCanSubmit(allowEmpty, text), canSubmit);
    }

    void responses_data()
    {
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("expected");
        QTest::newRow("picks with blank other report no text")
            << describe(QuestionCardRules::choiceResponse({"b", "a"}, QStringLiteral("   ")))
            << "[b,a] text=none confirmed=none";
        QTest::newRow("other text is trimmed")
            << describe(QuestionCardRules::choiceResponse({}, QStringLiteral("  more  ")))
            << "[] text=\"more\" confirmed=none";
        QTest::newRow("an allowed empty answer is the empty text, not none")
            << describe(QuestionCardRules::proseResponse(QStringLiteral("  ")))
            << "[] text=\"\" confirmed=none";
        QTest::newRow("prose is trimmed")
            << describe(QuestionCardRules::proseResponse(QStringLiteral("\n Yes, weekly. \n")))
            << "[] text=\"Yes, weekly.\" confirmed=none";
        QTest::newRow("decline") << describe(QuestionCardRules::confirmationResponse(false))
                                 << "[] text=none confirmed=no";
        QTest::newRow("confirm") << describe(QuestionCardRules::confirmationResponse(true))
                                 << "[] text=none confirmed=yes";
    }

    void responses()
    {
        QFETCH(QString, built);
        QFETCH(QString, expected);
        QCOMPARE(built, expected);
    }

    void duplicateValuesKeepTheFirst()
    {
        const QList<QuestionCardOption> options{{"a", "Alpha"}, {"b", "Beta"}, {"a", "Again"}};
        const QList<QuestionCardOption> distinct = QuestionCardRules::distinctOptions(options);
        QStringList labels;
        for (const QuestionCardOption& option : distinct) {
            labels.append(option.label());
        }
        QCOMPARE(labels, (QStringList{"Alpha", "Beta"}));
    }

    void initialRadioPick_data()
    {
        QTest::addColumn<OptText>("initial");
        QTest::addColumn<OptText>("picked");
        QTest::newRow("matching value is picked") << OptText("b") << OptText("b");
        QTest::newRow("a label is not a value") << OptText("Beta") << OptText();
        QTest::newRow("unknown value picks nothing") << OptText("z") << OptText();
        QTest::newRow("none picks nothing") << OptText() << OptText();
    }

    void initialRadioPick()
    {
        QFETCH(OptText, initial);
        QFETCH(OptText, picked);
        const QList<QuestionCardOption> options{{"a", "Alpha"}, {"b", "Beta"}};
        QCOMPARE(QuestionCardRules::initialRadioPick(options, initial), picked);
    }
};

KELD_TEST(TestQuestionCardRules);
#include "tst_question_card_rules.moc"
