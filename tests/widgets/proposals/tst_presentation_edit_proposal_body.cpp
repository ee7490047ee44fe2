#include "support/test_registry.h"

#include "single_proposal_test_support.h"
#include "widgets/proposals/presentation_edit_proposal_body.h"
#include "widgets/proposals/proposal_text_field.h"

#include <QLineEdit>
#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using namespace ProposalTest;
using namespace SingleProposalTest;

namespace {

Json change(const char* json)
{
    Json item = Json::parse(json);
    item["artifactId"] = "deck-9";
    item["proposalIndexId"] = "edit-1";
    item["summary"] = "not sent";
    return item;
}

ProposalTextField* positionField(QWidget* root)
{
    return root->findChild<ProposalTextField*>();
}

QLineEdit* positionEditor(QWidget* root)
{
    ProposalTextField* field = positionField(root);
    return field ? qobject_cast<QLineEdit*>(field->editor()) : nullptr;
}

// Types into the position field the way a user does: each key goes to the field that has the
// focus then (the card is built again after every change).
void typePosition(QWidget* root, const QString& text)
{
    QLineEdit* editor = positionEditor(root);
    editor->setFocus();
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QApplication::processEvents();
    for (const QChar c : text) {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClicks(focused ? focused : positionEditor(root), QString(c));
        QApplication::processEvents();
    }
}

QString sentence(QWidget* root)
{
    return fieldText(root, "change", "presentationEditChange");
}

} // namespace

class TestPresentationEditProposalBody final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void confirmSendsTheIndexes_data();
    void confirmSendsTheIndexes();
    void cardSaysWhatChanges_data();
    void cardSaysWhatChanges();
    void clearedPositionKeepsTheProposedSlide_data();
    void clearedPositionKeepsTheProposedSlide();
    void positionFieldTakesDigitsOnly();
    void parsePosition_data();
    void parsePosition();
    void typedPositionSurvivesRenderingAgain();
};

void TestPresentationEditProposalBody::confirmSendsTheIndexes_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    const char* add = R"({"operation": "add", "slideIndex": 2})";
    const char* replace = R"({"operation": "replace", "slideIndex": 0})";
    const char* move = R"({"operation": "reorder", "slideIndex": 4, "toIndex": 1})";
    QTest::newRow("add as proposed")
        << add << false << ""
        << R"({"artifactId":"deck-9","operation":"add","slideIndex":2,"toIndex":null})";
    QTest::newRow("add cleared goes to the end")
        << add << true << ""
        << R"({"artifactId":"deck-9","operation":"add","slideIndex":null,"toIndex":null})";
    QTest::newRow("add at 0 goes to the end")
        << add << true << "0"
        << R"({"artifactId":"deck-9","operation":"add","slideIndex":null,"toIndex":null})";
    QTest::newRow("add at a typed position")
        << add << true << "12"
        << R"({"artifactId":"deck-9","operation":"add","slideIndex":11,"toIndex":null})";
    QTest::newRow("replace at a typed slide")
        << replace << true << "4"
        << R"({"artifactId":"deck-9","operation":"replace","slideIndex":3,"toIndex":null})";
    QTest::newRow("replace cleared keeps its slide")
        << replace << true << ""
        << R"({"artifactId":"deck-9","operation":"replace","slideIndex":0,"toIndex":null})";
    QTest::newRow("remove at 0 keeps its slide")
        << R"({"operation": "remove", "slideIndex": 6})" << true << "0"
        << R"({"artifactId":"deck-9","operation":"remove","slideIndex":6,"toIndex":null})";
    QTest::newRow("remove without a proposed slide as proposed")
        << R"({"operation": "remove"})" << false << ""
        << R"({"artifactId":"deck-9","operation":"remove","slideIndex":null,"toIndex":null})";
    QTest::newRow("move to a typed position keeps the moved slide")
        << move << true << "3"
        << R"({"artifactId":"deck-9","operation":"reorder","slideIndex":4,"toIndex":2})";
    QTest::newRow("move to 0 keeps its target")
        << move << true << "0"
        << R"({"artifactId":"deck-9","operation":"reorder","slideIndex":4,"toIndex":1})";
    QTest::newRow("move cleared keeps its target")
        << move << true << ""
        << R"({"artifactId":"deck-9","operation":"reorder","slideIndex":4,"toIndex":1})";
}

void TestPresentationEditProposalBody::confirmSendsTheIndexes()
{
    QFETCH(QString, item);
    QFETCH(bool, edit);
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    ShownKind shown(presentationEditProposalKind().entry,
                    Json::array({change(item.toUtf8().constData())}), kShownCard);
    if (edit) {
        typePosition(shown.body(), typed);
    }
    QCOMPARE(shown.event(), confirmSending(sent));
}

void TestPresentationEditProposalBody::cardSaysWhatChanges_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("hero");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("hint");
    addTextRow("add without a heading",
               {R"({"operation": "add", "slideIndex": 2})", "New slide",
                "Adding a new slide at position 3.", "slideIndex", "Position",
                "Leave blank to add it at the end of the deck.", "3", "End of deck"});
    addTextRow("add with a heading",
               {R"({"operation": "add", "after": {"heading": "  Pricing  "}})", "Pricing",
                "Adding a slide: \"Pricing\" at the end.", "slideIndex", "Position",
                "Leave blank to add it at the end of the deck.", "", "End of deck"});
    addTextRow("replace without headings",
               {R"({"operation": "replace", "slideIndex": 0})", "Updated slide",
                "Replacing slide 1 with new content.", "slideIndex", "Slide position", "", "1",
                "Slide number"});
    addTextRow(
        "replace with both headings",
        {R"({"operation": "replace", "slideIndex": 3, "before": {"heading": "Old"}, "after": {"heading": "New"}})",
         "New", "Replacing slide 4 (\"Old\") with \"New\".", "slideIndex", "Slide position", "",
         "4", "Slide number"});
    addTextRow("remove without a position",
               {R"({"operation": "remove", "before": {"heading": "Costs"}})", "Costs",
                "Removing the slide (\"Costs\").", "slideIndex", "Slide position", "", "",
                "Slide number"});
    addTextRow("move", {R"({"operation": "reorder", "slideIndex": 4, "toIndex": 1})", "Move slide",
                        "Moving slide 5 to position 2.", "toIndex", "Move to position", "", "2",
                        "Slide number"});
    addTextRow("move without a target",
               {R"({"operation": "reorder", "slideIndex": 4, "before": {"heading": " "}})",
                "Move slide", "Moving slide 5.", "toIndex", "Move to position", "", "",
                "Slide number"});
}

void TestPresentationEditProposalBody::cardSaysWhatChanges()
{
    QFETCH(QString, item);
    QFETCH(QString, hero);
    QFETCH(QString, sentence);
    QFETCH(QString, key);
    QFETCH(QString, label);
    QFETCH(QString, description);
    QFETCH(QString, field);
    QFETCH(QString, hint);
    ShownKind shown(presentationEditProposalKind().entry, change(item.toUtf8().constData()),
                    kShownCard);
    InteractiveProposalCard* card = shownCard(shown.body());
    QCOMPARE(card->heading(), QStringLiteral("Here's the change I'm proposing"));
    QCOMPARE(card->heroTitle(), hero);
    QCOMPARE(::sentence(shown.body()), sentence);
    QCOMPARE(card->fieldKeys(), (QStringList{"change", key}));
    QCOMPARE(card->fieldBlock(key)->accessibleName(), label);
    QCOMPARE(fieldDescription(shown.body(), key), description);
    QCOMPARE(positionField(shown.body())->text(), field);
    QCOMPARE(positionField(shown.body())->hint(), hint);
    QCOMPARE(fieldError(shown.body(), key), QString());
}

void TestPresentationEditProposalBody::clearedPositionKeepsTheProposedSlide_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("error");
    addTextRow("add cleared: the end, no error",
               {R"({"operation": "add", "slideIndex": 2})", "", "slideIndex",
                "Adding a new slide at the end.", ""});
    addTextRow("replace cleared", {R"({"operation": "replace", "slideIndex": 0})", "", "slideIndex",
                                   "Replacing slide 1 with new content.",
                                   "Enter a number from 1 up. Until then I'll keep slide 1."});
    addTextRow("remove at 0",
               {R"({"operation": "remove", "slideIndex": 2})", "0", "slideIndex",
                "Removing slide 3.", "Enter a number from 1 up. Until then I'll keep slide 3."});
    addTextRow("remove at 0 without a proposed slide",
               {R"({"operation": "remove"})", "0", "slideIndex", "Removing the slide.",
                "Enter a number from 1 up."});
    addTextRow("move to 0", {R"({"operation": "reorder", "slideIndex": 4, "toIndex": 1})", "0",
                             "toIndex", "Moving slide 5 to position 2.",
                             "Enter a number from 1 up. Until then I'll keep position 2."});
    addTextRow("a typed position clears the error",
               {R"({"operation": "replace", "slideIndex": 0})", "7", "slideIndex",
                "Replacing slide 7 with new content.", ""});
}

void TestPresentationEditProposalBody::clearedPositionKeepsTheProposedSlide()
{
    QFETCH(QString, item);
    QFETCH(QString, typed);
    QFETCH(QString, key);
    QFETCH(QString, sentence);
    QFETCH(QString, error);
    ShownKind shown(presentationEditProposalKind().entry, change(item.toUtf8().constData()),
                    kShownCard);
    typePosition(shown.body(), QStringLiteral("0"));
    typePosition(shown.body(), typed);
    QCOMPARE(::sentence(shown.body()), sentence);
    QCOMPARE(fieldError(shown.body(), key), error);
    QCOMPARE(positionField(shown.body())->text(), typed);
}

void TestPresentationEditProposalBody::positionFieldTakesDigitsOnly()
{
    ShownKind shown(presentationEditProposalKind().entry,
                    change(R"({"operation": "replace", "slideIndex": 1})"), kShownCard);
    typePosition(shown.body(), QStringLiteral("3x-1"));
    QCOMPARE(positionField(shown.body())->text(), QStringLiteral("31"));
    QCOMPARE(::sentence(shown.body()), QStringLiteral("Replacing slide 31 with new content."));
    QVERIFY(positionField(shown.body())->width() <= 140);
}

void TestPresentationEditProposalBody::parsePosition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::newRow("one is the first slide") << "1" << 0;
    QTest::newRow("blanks around") << " 3 " << 2;
    QTest::newRow("zero is none") << "0" << -1;
    QTest::newRow("empty is none") << "" << -1;
    QTest::newRow("not a number") << "two" << -1;
    QTest::newRow("negative") << "-2" << -1;
}

void TestPresentationEditProposalBody::parsePosition()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    const auto parsed = parsePresentationEditPosition(text);
    QCOMPARE(parsed ? int(*parsed) : -1, index);
}

void TestPresentationEditProposalBody::typedPositionSurvivesRenderingAgain()
{
    ShownKind shown(presentationEditProposalKind().entry,
                    change(R"({"operation": "add", "slideIndex": 2})"), kShownCard);
    typePosition(shown.body(), QStringLiteral("9"));
    shown.host.showSettled(shown.message, shown.controller);
    QCOMPARE(positionField(shown.body())->text(), QStringLiteral("9"));
    QCOMPARE(::sentence(shown.body()), QStringLiteral("Adding a new slide at position 9."));
}

KELD_TEST(TestPresentationEditProposalBody);
#include "tst_presentation_edit_proposal_body.moc"
