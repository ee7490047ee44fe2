#include "support/test_registry.h"
#include "support/test_metatypes.h"

#include "models/question_card_payload_v1.h"
#include "theme/app_fonts.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/question_card/confirmation_question.h"
#include "theme/ui/elegant/question_card/multi_select_question.h"
#include "theme/ui/elegant/question_card/prose_question.h"
#include "theme/ui/elegant/question_card/question_card.h"
#include "theme/ui/elegant/question_card/question_card_shell.h"
#include "theme/ui/elegant/question_card/question_choice_body.h"
#include "theme/ui/elegant/question_card/question_option_pill.h"
#include "theme/ui/elegant/question_card/radio_question.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace {
using OptInt = std::optional<qint64>;

QList<QuestionCardOption> abc()
{
    return {{"a", "Alpha"}, {"b", "Beta"}, {"c", "Gamma"}};
}

// A shown window of `width` holding `card`.
struct QuestionCardsStage {
    QWidget window;

    QuestionCardsStage(QWidget* card, int width = 520)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(card);
        layout->addStretch(1);
        window.resize(width, 600);
        window.show();
    }
};

// Records every response handed to onSubmit.
struct Answers {
    QList<QuestionResponse> got;
    [[nodiscard]] std::function<void(const QuestionResponse&)> callback()
    {
        return [this](const QuestionResponse& r) { got.append(r); };
    }
};

void tapPill(QWidget* card, const QString& key)
{
    auto* pill = card->findChild<QuestionOptionPill*>(key);
    QVERIFY2(pill, qPrintable(key));
    QTest::mouseClick(pill, Qt::LeftButton);
}

void typeInto(ElegantTextField* field, const QString& text)
{
    QWidget* editor = field->editor();
    editor->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(editor, text);
}

PrimaryButton* submitOf(QWidget* card)
{
    return card->findChild<QuestionCardShell*>()->submitButton();
}
} // namespace

class TestQuestionCards final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppFonts::ensureLoaded(); }

    void multiSelectLimits_data()
    {
        QTest::addColumn<OptInt>("min");
        QTest::addColumn<OptInt>("max");
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("min 2, no pick: hint, disabled")
            << OptInt(2) << OptInt() << QStringList{} << "Pick at least 2 to continue." << false;
        QTest::newRow("min 2, two picks: no hint, enabled")
            << OptInt(2) << OptInt() << QStringList{"a", "b"} << "" << true;
        QTest::newRow("max 2, three picks: over-limit hint, still enabled")
            << OptInt() << OptInt(2) << QStringList{"a", "b", "c"}
            << "Picked 3. The AI suggested up to 2 — you can still continue." << true;
        QTest::newRow("min 0: submittable at once")
            << OptInt(0) << OptInt() << QStringList{} << "" << true;
    }

    void multiSelectLimits()
    {
        QFETCH(OptInt, min);
        QFETCH(OptInt, max);
        QFETCH(QStringList, taps);
        QFETCH(QString, hint);
        QFETCH(bool, enabled);
        Answers answers;
        auto* card = new MultiSelectQuestion(
            {"Which channels?", abc(), std::nullopt, min, max, false, false}, answers.callback());
        QuestionCardsStage stage(card);
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        for (const QString& tap : taps) {
            tapPill(card, QStringLiteral("multi-select-") + tap);
        }
        QCOMPARE(card->body()->hint(), hint);
        QCOMPARE(submitOf(card)->isEnabled(), enabled);
        QCOMPARE(submitOf(card)->text(), QStringLiteral("Continue"));
        QTest::mouseClick(submitOf(card), Qt::LeftButton);
        QCOMPARE(answers.got.size(), enabled ? 1 : 0);
        if (enabled) {
            QCOMPARE(answers.got.first().selectedValues(), taps);
        }
    }

    // Once "Pick at least one to continue." has shown, its line stays reserved: the first pick
    // hides it without moving Continue up under the pointer, and un-picking shows it in place.
    void multiSelectContinueStaysPutAsTheHintGoes()
    {
        Answers answers;
        auto* card = new MultiSelectQuestion({"Which?", abc()}, answers.callback());
        QuestionCardsStage stage(card);
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        QCOMPARE(card->body()->hint(), QStringLiteral("Pick at least one to continue."));
        const auto continueAt = [card, &stage] {
            QTest::qWait(30);
            stage.window.layout()->activate();
            return submitOf(card)->mapTo(&stage.window, QPoint(0, 0));
        };
        const QPoint hinted = continueAt();
        tapPill(card, QStringLiteral("multi-select-a"));
        QCOMPARE(card->body()->hint(), QString());
        QCOMPARE(continueAt(), hinted);
        tapPill(card, QStringLiteral("multi-select-a"));
        QCOMPARE(card->body()->hint(), QStringLiteral("Pick at least one to continue."));
        QCOMPARE(continueAt(), hinted);
    }

    void multiSelectReportsPickingOrder()
    {
        Answers answers;
        auto* card = new MultiSelectQuestion({"Which?", abc()}, answers.callback());
        QuestionCardsStage stage(card);
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        for (const QString& tap : {"a", "b", "c", "a", "a"}) {
            tapPill(card, QStringLiteral("multi-select-") + tap);
        }
        QVERIFY(card->findChild<QuestionOptionPill*>("multi-select-a")->isSelected());
        QTest::mouseClick(submitOf(card), Qt::LeftButton);
        QCOMPARE(answers.got.size(), 1);
        QCOMPARE(answers.got.first(),
                 QuestionResponse({"b", "c", "a"}, std::nullopt, std::nullopt));
    }

    void duplicateOptionValuesKeepTheFirst()
    {
        auto* card = new MultiSelectQuestion(
            {"Which?", {{"a", "Alpha"}, {"b", "Beta"}, {"a", "Alpha again"}}}, {});
        QuestionCardsStage stage(card);
        const QList<QuestionOptionPill*> pills = card->body()->pills();
        QCOMPARE(pills.size(), 2);
        QCOMPARE(pills.first()->option().label(), QStringLiteral("Alpha"));
    }

    void emptyOptionsWithOther_data()
    {
        QTest::addColumn<bool>("radio");
        QTest::newRow("multi-select") << false;
        QTest::newRow("radio") << true;
    }

    void emptyOptionsWithOther()
    {
        QFETCH(bool, radio);
        Answers answers;
        QWidget* card = nullptr;
        if (radio) {
            card = new RadioQuestion({"Anything?", {}, std::nullopt, std::nullopt, true},
                                     answers.callback());
        } else {
            card = new MultiSelectQuestion(
                {"Anything?", {}, std::nullopt, std::nullopt, std::nullopt, true},
                answers.callback());
        }
        QuestionCardsStage stage(card);
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        auto* body = card->findChild<QuestionChoiceBody*>();
        QVERIFY(body->emptyLabel());
        QCOMPARE(body->emptyLabel()->text(), QStringLiteral("No options provided."));
        QVERIFY(body->pills().isEmpty());
        QCOMPARE(body->otherField()->hintText(),
                 radio ? QStringLiteral("Or describe in your own words")
                       : QStringLiteral("Add anything else worth knowing"));
        QVERIFY(!submitOf(card)->isEnabled());
        typeInto(body->otherField(), QStringLiteral("   "));
        QVERIFY2(!submitOf(card)->isEnabled(), "blanks only count as empty");
        typeInto(body->otherField(), QStringLiteral("A podcast "));
        QVERIFY(submitOf(card)->isEnabled());
        QTest::mouseClick(submitOf(card), Qt::LeftButton);
        QCOMPARE(answers.got.size(), 1);
        QCOMPARE(answers.got.first(),
                 QuestionResponse({}, QStringLiteral("A podcast"), std::nullopt));
    }

    void radioPicks_data()
    {
        QTest::addColumn<std::optional<QString>>("initial");
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("reported");
        QTest::newRow("unknown initial value picks nothing")
            << std::optional<QString>("z") << QStringList{} << false << QStringList{};
        QTest::newRow("matching initial value: enabled at once")
            << std::optional<QString>("b") << QStringList{} << true << QStringList{"b"};
        QTest::newRow("a tap replaces the pick")
            << std::optional<QString>("b") << QStringList{"c"} << true << QStringList{"c"};
        QTest::newRow("tapping the picked pill keeps it")
            << std::optional<QString>() << QStringList{"a", "a"} << true << QStringList{"a"};
    }

    void radioPicks()
    {
        QFETCH(std::optional<QString>, initial);
        QFETCH(QStringList, taps);
        QFETCH(bool, enabled);
        QFETCH(QStringList, reported);
        Answers answers;
        auto* card = new RadioQuestion({"One?", abc(), std::nullopt, initial}, answers.callback());
        QuestionCardsStage stage(card);
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        for (const QString& tap : taps) {
            tapPill(card, QStringLiteral("radio-") + tap);
        }
        QCOMPARE(submitOf(card)->isEnabled(), enabled);
        int picked = 0;
        for (QuestionOptionPill* pill : card->body()->pills()) {
            picked += pill->isSelected() ? 1 : 0;
        }
        QCOMPARE(picked, reported.size());
        QTest::mouseClick(submitOf(card), Qt::LeftButton);
        if (enabled) {
            QCOMPARE(answers.got.size(), 1);
            QCOMPARE(answers.got.first(), QuestionResponse(reported, std::nullopt, std::nullopt));
        } else {
            QVERIFY(answers.got.isEmpty());
        }
    }

    void proseAnswers_data()
    {
        QTest::addColumn<bool>("allowEmpty");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<std::optional<QString>>("reported");
        QTest::newRow("allowed empty reports the empty text, not none")
            << true << "" << true << std::optional<QString>(QString(""));
        QTest::newRow("blanks without allowEmpty keep Continue disabled")
            << false << "   " << false << std::optional<QString>();
        QTest::newRow("typed text is trimmed")
            << false << "  Weekly " << true << std::optional<QString>("Weekly");
    }

    void proseAnswers()
    {
        QFETCH(bool, allowEmpty);
        QFETCH(QString, typed);
        QFETCH(bool, enabled);
        QFETCH(std::optional<QString>, reported);
        Answers answers;
        QuestionCard::Params params;
        params.kind = QuestionCardKind::prose;
        params.question = QStringLiteral("How often?");
        params.allowEmpty = allowEmpty;
        auto* card = new QuestionCard(params, answers.callback());
        QuestionCardsStage stage(card);
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        auto* prose = qobject_cast<ProseQuestion*>(card->content());
        QVERIFY(prose);
        QCOMPARE(prose->field()->hintText(), QStringLiteral("Tell us in your own words…"));
        if (!typed.isEmpty()) {
            typeInto(prose->field(), typed);
        }
        QCOMPARE(submitOf(card)->isEnabled(), enabled);
        QTest::mouseClick(submitOf(card), Qt::LeftButton);
        QCOMPARE(answers.got.size(), enabled ? 1 : 0);
        if (enabled) {
            QCOMPARE(answers.got.first(), QuestionResponse({}, reported, std::nullopt));
        }
    }

    void cardBuildsTheKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("className");
        QTest::addColumn<bool>("hasSubmit");
        QTest::newRow("multiSelect")
            << int(QuestionCardKind::multiSelect) << "MultiSelectQuestion" << true;
        QTest::newRow("radio") << int(QuestionCardKind::radio) << "RadioQuestion" << true;
        QTest::newRow("prose") << int(QuestionCardKind::prose) << "ProseQuestion" << true;
        QTest::newRow("confirmation")
            << int(QuestionCardKind::confirmation) << "ConfirmationQuestion" << false;
    }

    void cardBuildsTheKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, className);
        QFETCH(bool, hasSubmit);
        QuestionCard::Params params;
        params.kind = QuestionCardKind(kind);
        params.question = QStringLiteral("Ready?");
        params.options = abc();
        params.rationale = QStringLiteral("So the plan fits.");
        params.initialValue = QStringLiteral("b");
        params.allowFreeText = true;
        auto* card = new QuestionCard(params, {});
        QuestionCardsStage stage(card);
        QCOMPARE(QString::fromLatin1(card->content()->metaObject()->className()), className);
        auto* shell = card->findChild<QuestionCardShell*>();
        QCOMPARE(shell->submitButton() != nullptr, hasSubmit);
        QCOMPARE(shell->rationaleLabel()->text(), QStringLiteral("So the plan fits."));
        if (auto* prose = qobject_cast<ProseQuestion*>(card->content())) {
            QCOMPARE(prose->field()->text(), QStringLiteral("b"));
            auto* editor = qobject_cast<QPlainTextEdit*>(prose->field()->editor());
            QVERIFY2(editor, "the written answer is multi-line");
        }
        if (auto* confirmation = qobject_cast<ConfirmationQuestion*>(card->content())) {
            QCOMPARE(confirmation->confirmButton()->text(), QStringLiteral("Yes"));
            QCOMPARE(confirmation->declineButton()->text(), QStringLiteral("No"));
        }
    }

    void emptyQuestionHidesTheRationale()
    {
        auto* card = new MultiSelectQuestion({"", abc(), QStringLiteral("Why")}, {});
        QuestionCardsStage stage(card);
        QVERIFY(!card->shell()->questionLabel());
        QVERIFY(!card->shell()->rationaleLabel());
    }

    void submittingBlocksAnswers_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("multiSelect") << int(QuestionCardKind::multiSelect);
        QTest::newRow("radio") << int(QuestionCardKind::radio);
        QTest::newRow("prose") << int(QuestionCardKind::prose);
        QTest::newRow("confirmation") << int(QuestionCardKind::confirmation);
    }

    void submittingBlocksAnswers()
    {
        QFETCH(int, kind);
        Answers answers;
        QuestionCard::Params params;
        params.kind = QuestionCardKind(kind);
        params.question = QStringLiteral("Go?");
        params.options = abc();
        params.minSelections = 0;
        params.initialValue = QStringLiteral("a");
        params.allowEmpty = true;
        auto* card = new QuestionCard(params, answers.callback());
        QuestionCardsStage stage(card);
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        card->setSubmitting(true);
        QList<PrimaryButton*> buttons = card->findChildren<PrimaryButton*>();
        QVERIFY(!buttons.isEmpty());
        for (PrimaryButton* button : buttons) {
            QVERIFY(!button->isEnabled());
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QVERIFY(answers.got.isEmpty());
        if (PrimaryButton* submit = card->findChild<QuestionCardShell*>()->submitButton()) {
            QCOMPARE(submit->text(), QStringLiteral("Saving…"));
        }
        // Picks stay possible while submitting, and the answer survives the round trip.
        if (params.kind == QuestionCardKind::multiSelect) {
            tapPill(card, QStringLiteral("multi-select-c"));
        }
        card->setSubmitting(false);
        buttons = card->findChildren<PrimaryButton*>();
        QTest::mouseClick(buttons.first(), Qt::LeftButton);
        QCOMPARE(answers.got.size(), 1);
        if (params.kind == QuestionCardKind::multiSelect) {
            QCOMPARE(answers.got.first().selectedValues(), QStringList{"c"});
        }
    }

    void confirmationLayout_data()
    {
        QTest::addColumn<int>("bodyWidth");
        QTest::addColumn<bool>("row");
        QTest::newRow("360 wide: side by side") << 360 << true;
        QTest::newRow("359 wide: stacked, confirm on top") << 359 << false;
    }

    void confirmationLayout()
    {
        QFETCH(int, bodyWidth);
        QFETCH(bool, row);
        Answers answers;
        auto* card = new ConfirmationQuestion({"Publish now?"}, answers.callback());
        // The body is the card's width less the padding of 16 on each side.
        QuestionCardsStage stage(card, bodyWidth + 32);
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        QWidget* body = card->shell()->body();
        QTRY_COMPARE_WITH_TIMEOUT(body->width(), bodyWidth, 1000);
        const QRect confirm = card->confirmButton()->geometry();
        const QRect decline = card->declineButton()->geometry();
        if (row) {
            QCOMPARE(confirm.top(), decline.top());
            QCOMPARE(confirm.right(), body->width() - 1);
            QCOMPARE(confirm.left() - decline.right() - 1, 8);
            QCOMPARE(confirm.height(), 44);
        } else {
            QCOMPARE(confirm.width(), bodyWidth);
            QCOMPARE(decline.width(), bodyWidth);
            QCOMPARE(decline.top() - confirm.bottom() - 1, 8);
            QCOMPARE(body->height(), 44 + 8 + 44);
        }
        QTest::mouseClick(card->declineButton(), Qt::LeftButton);
        QTest::mouseClick(card->confirmButton(), Qt::LeftButton);
        QCOMPARE(answers.got.size(), 2);
        QCOMPARE(answers.got.at(0), QuestionResponse({}, std::nullopt, false));
        QCOMPARE(answers.got.at(1), QuestionResponse({}, std::nullopt, true));
    }

    void paramsFromPayload()
    {
        nlohmann::ordered_json json = {{"question", "Which?"},
                                       {"kind", "multi_select"},
                                       {"minSelections", 2},
                                       {"maxSelections", 3},
                                       {"allowFreeText", true}};
        json["options"] = nlohmann::ordered_json::array({{{"value", "a"}, {"label", "A"}}});
        const auto payload = QuestionCardPayloadV1::fromJson(json);
        QVERIFY(payload);
        const QuestionCard::Params params = QuestionCard::paramsFrom(*payload);
        QCOMPARE(params.kind, QuestionCardKind::multiSelect);
        QCOMPARE(params.options.size(), 1);
        QCOMPARE(params.minSelections, OptInt(2));
        QCOMPARE(params.maxSelections, OptInt(3));
        QVERIFY(params.allowFreeText);
        QVERIFY(!params.allowEmpty);
    }
};

KELD_TEST(TestQuestionCards);
#include "tst_question_cards.moc"
