#include "support/test_registry.h"

#include "theme/ui/elegant/elegant_pressable.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "widgets/chat/expandable_reveal.h"
#include "widgets/strategist_substrate/primitives/question_card.h"
#include "widgets/strategist_substrate/primitives/strategy_ratification_card.h"
#include "widgets/strategist_substrate/strategist_renderer.h"

#include <QTest>

namespace {

struct Answers {
    QList<std::pair<int, QString>> submitted;
    QList<int> defaults;
};

QuestionCardDisplay question(Answers* answers, int defaultIndex = 0, bool busy = false,
                             QStringList options = {"Growth", "Retention", "Brand", "Operations",
                                                    "Community"})
{
    QuestionCardDisplay display;
    display.question = QStringLiteral("Is this goal about growth?");
    display.options = std::move(options);
    display.defaultIndex = defaultIndex;
    display.reasoning = QStringLiteral("You mentioned new customers twice.");
    display.reasoningSource = QStringLiteral("your onboarding answers");
    display.eyebrow = QStringLiteral("QUESTION 2 OF 5");
    display.contextLine = QStringLiteral("I sorted your goal under Growth.");
    display.busy = busy;
    if (answers) {
        display.onSubmit = [answers](int index, const QString& text) {
            answers->submitted.append({index, text});
        };
        display.onUseDefault = [answers](int index) { answers->defaults.append(index); };
    }
    return display;
}

QList<bool> flags(const QuestionCardPrimitive& card, const char* name)
{
    QList<bool> out;
    for (const ElegantPressable* chip : card.optionChips()) {
        out.append(chip->property(name).toBool());
    }
    return out;
}

void shown(QWidget& card)
{
    card.resize(620, 600);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
}

} // namespace

class TestQuestionCardPrimitive final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void untouchedTheRecommendedAnswerIsChosen()
    {
        Answers answers;
        QuestionCardPrimitive card(question(&answers, 1));
        shown(card);
        QCOMPARE(flags(card, "selected"), (QList<bool>{false, true, false, false, false}));
        QCOMPARE(flags(card, "recommended"), (QList<bool>{false, true, false, false, false}));
        QTest::mouseClick(card.continueButton(), Qt::LeftButton);
        QCOMPARE(answers.submitted, (QList<std::pair<int, QString>>{{1, QString()}}));
        QCOMPARE(card.findChild<StyledTextLabel*>(QStringLiteral("questionEyebrow"))->text(),
                 QStringLiteral("QUESTION 2 OF 5"));
    }

    void anotherChipIsSubmittedButUseDefaultSendsTheDefault()
    {
        Answers answers;
        QuestionCardPrimitive card(question(&answers, 0));
        shown(card);
        QTest::mouseClick(card.optionChips().at(2), Qt::LeftButton);
        QCOMPARE(flags(card, "selected"), (QList<bool>{false, false, true, false, false}));
        QCOMPARE(flags(card, "recommended"), (QList<bool>{true, false, false, false, false}));
        QTest::mouseClick(card.continueButton(), Qt::LeftButton);
        QTest::mouseClick(card.useDefaultButton(), Qt::LeftButton);
        QCOMPARE(answers.submitted, (QList<std::pair<int, QString>>{{2, QString()}}));
        QCOMPARE(answers.defaults, QList<int>{0});
        // Answering changes nothing on the card.
        QCOMPARE(card.chosenIndex(), std::optional<int>(2));
    }

    void busyIgnoresBothActionsButNotTheChips()
    {
        Answers answers;
        QuestionCardPrimitive card(question(&answers, 0, true));
        shown(card);
        QTest::mouseClick(card.continueButton(), Qt::LeftButton);
        QTest::mouseClick(card.useDefaultButton(), Qt::LeftButton);
        QTest::keyClick(card.continueButton(), Qt::Key_Space);
        QVERIFY(answers.submitted.isEmpty());
        QVERIFY(answers.defaults.isEmpty());
        QCOMPARE(card.continueButton()->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseClick(card.optionChips().at(3), Qt::LeftButton);
        QCOMPARE(card.effectiveChoice(), 3);
    }

    void aDefaultOutsideTheOptions()
    {
        Answers answers;
        QuestionCardPrimitive card(question(&answers, 9));
        shown(card);
        QCOMPARE(flags(card, "selected"), (QList<bool>{false, false, false, false, false}));
        QCOMPARE(flags(card, "recommended"), (QList<bool>{false, false, false, false, false}));
        QTest::mouseClick(card.continueButton(), Qt::LeftButton);
        QCOMPARE(answers.submitted, (QList<std::pair<int, QString>>{{9, QString()}}));
    }

    void aNewDisplayKeepsTheChoiceAndTheReasoning()
    {
        Answers answers;
        QuestionCardPrimitive card(question(&answers, 0));
        shown(card);
        QTest::mouseClick(card.optionChips().at(4), Qt::LeftButton);
        QTest::mouseClick(card.reasoningHeader(), Qt::LeftButton);
        QVERIFY(card.isReasoningOpen());
        QVERIFY(
            card.findChild<ExpandableReveal*>(QStringLiteral("questionReasoningPanel"))->isOpen());
        // The next question has fewer answers: index 4 selects nothing but is still submitted.
        QuestionCardDisplay next = question(&answers, 1, false, {"Yes", "No"});
        next.eyebrow.reset();
        card.setDisplay(next);
        QCOMPARE(card.chosenIndex(), std::optional<int>(4));
        QCOMPARE(flags(card, "selected"), (QList<bool>{false, false}));
        QVERIFY(card.isReasoningOpen());
        QVERIFY(
            card.findChild<ExpandableReveal*>(QStringLiteral("questionReasoningPanel"))->isOpen());
        QVERIFY(!card.findChild<StyledTextLabel*>(QStringLiteral("questionEyebrow")));
        QTest::mouseClick(card.continueButton(), Qt::LeftButton);
        QCOMPARE(answers.submitted, (QList<std::pair<int, QString>>{{4, QString()}}));
        QTest::mouseClick(card.reasoningHeader(), Qt::LeftButton);
        QVERIFY(!card.isReasoningOpen());
    }

    void aLongAnswerStaysWithinTheRow()
    {
        QuestionCardPrimitive card(question(
            nullptr, 0, false,
            {QStringLiteral("A very long answer that goes on and on about the kind of goal this "
                            "could be if one kept writing without stopping at all")}));
        shown(card);
        ElegantPressable* chip = card.optionChips().first();
        QTRY_VERIFY(chip->width() > 0);
        QVERIFY(chip->width() <= chip->parentWidget()->width());
    }

    void theRendererPicksThePrimitive()
    {
        Answers answers;
        StrategyRatificationDisplay plan;
        plan.title = QStringLiteral("Plan");
        plan.cadenceText = QStringLiteral("I'll check in weekly.");
        StrategistRenderer renderer(plan);
        QVERIFY(renderer.ratification() && !renderer.question());
        renderer.setDisplay(question(&answers, 0));
        QVERIFY(!renderer.ratification() && renderer.question());
        QuestionCardPrimitive* first = renderer.question();
        first->choose(3);
        // The same kind goes to the same primitive, which keeps its choice.
        renderer.setDisplay(question(&answers, 1));
        QCOMPARE(renderer.question(), first);
        QCOMPARE(first->effectiveChoice(), 3);
        renderer.setDisplay(plan);
        QVERIFY(renderer.ratification() && !renderer.question());
    }
};

KELD_TEST(TestQuestionCardPrimitive);
#include "tst_question_card_primitive.moc"
