#include "support/test_registry.h"

#include "single_proposal_test_support.h"
#include "support/overlay_window.h"
#include "theme/ui/elegant/elegant_dropdown_button.h"
#include "theme/ui/elegant_calendar_widget.h"
#include "theme/ui/elegant_date_picker_panel.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/text_action_button.h"
#include "widgets/proposals/story_project_proposal_body.h"
#include "widgets/proposals/supporting_value.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using namespace ProposalTest;
using namespace SingleProposalTest;

namespace {

// The body of a proposal in a window that shows popups (the type menu, the date picker), open
// for editing, with the item its confirm event sends.
struct StoryProjectOverlayPage {
    Message message;
    HitlPayloadController controller;
    QWidget* page = new QWidget;
    QWidget* body = nullptr;
    std::unique_ptr<OverlayHost> window;

    explicit StoryProjectOverlayPage(const Json& proposal)
        : message(interruptMessage(proposal))
    {
        auto* layout = new QVBoxLayout(page);
        body = storyProjectProposalKind().entry.render(page, message, controller);
        layout->addWidget(body);
        layout->addStretch(1);
        window.reset(openOverlayWindow(page, QSize(640, 1100)));
        if (window) {
            tapEditToggle(body);
            QApplication::processEvents();
        }
    }
    [[nodiscard]] Json sentItem()
    {
        return storyProjectProposalKind()
            .entry.confirmEvent(nullptr, message, controller)
            ->toJson()["editedPayload"][0];
    }
};

QStringList chapterHints(QWidget* root)
{
    QStringList hints;
    QWidget* block = shownCard(root)->fieldBlock(QStringLiteral("chapterPlan"));
    for (auto* f : block->findChildren<ProposalTextField*>()) {
        hints.append(f->hint() + QLatin1Char('=') + f->text());
    }
    return hints;
}

void pressAndSettle(QWidget* widget)
{
    tap(widget);
    QApplication::processEvents();
}

} // namespace

// What only a story project does; its field descriptions and title are rows of the kinds'
// shared tables.
class TestStoryProjectProposalBody final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readOnlyView();
    void chaptersAreTrimmedAndBlanksLeftOut();
    void removingAChapterRenumbersTheRest();
    void blankCadenceIsAbsent();
    void unknownKindReadsAsStory();
    void typePickerChangesTheKind();
    void dates_data();
    void dates();
    void pickerStart_data();
    void pickerStart();
    void pickedDateIsSentInTheConfirm();
    void pickedDateIsStoredAsCalendarDate();
};

void TestStoryProjectProposalBody::readOnlyView()
{
    ShownKind shown(storyProjectProposalKind().entry, comic(), kShownCard);
    QCOMPARE(readOnlyValueLines(shown.body(), "workKind"), QStringList{"Comic"});
    QCOMPARE(readOnlyValueLines(shown.body(), "targetDate"), QStringList{"5 Mar 2026"});
    QCOMPARE(bulletLines(shown.body(), "chapterPlan"), (QStringList{"Rain", "Drought", "Harvest"}));
    tapEditToggle(shown.body());
    QApplication::processEvents();
    QCOMPARE(shownCard(shown.body())->fieldKeys(),
             (QStringList{"workKind", "title", "premise", "characters", "setting", "visualStyle",
                          "chapterPlan", "cadence", "targetDate"}));
    QCOMPARE(fieldNamed(shown.body(), "Cadence")->hint(),
             QStringLiteral("e.g. \"One page every week\""));
    QCOMPARE(named<ElegantDropdownButton>(shown.body(), QStringLiteral("Target date"))->label(),
             QStringLiteral("5 Mar 2026"));
    QCOMPARE(named<ElegantDropdownButton>(shown.body(), QStringLiteral("Type"))->label(),
             QStringLiteral("Comic"));
}

void TestStoryProjectProposalBody::chaptersAreTrimmedAndBlanksLeftOut()
{
    Json proposal = comic();
    proposal["chapterPlan"] = Json::array({"Opening", "   ", "  Storm  "});
    ShownKind shown(storyProjectProposalKind().entry, proposal, kShownCard);
    QCOMPARE(bulletLines(shown.body(), "chapterPlan"), (QStringList{"Opening", "Storm"}));
    QCOMPARE(jsonText(shown.sentItem()["chapterPlan"]), QStringLiteral(R"(["Opening","Storm"])"));
}

void TestStoryProjectProposalBody::removingAChapterRenumbersTheRest()
{
    ShownKind shown(storyProjectProposalKind().entry, comic(), kShownCard);
    tapEditToggle(shown.body());
    QApplication::processEvents();
    QCOMPARE(chapterHints(shown.body()),
             (QStringList{"Chapter 1 title=Rain", "Chapter 2 title=Drought",
                          "Chapter 3 title=Harvest"}));
    pressAndSettle(named<TextActionButton>(shown.body(), "Remove chapter 2"));
    QCOMPARE(chapterHints(shown.body()),
             (QStringList{"Chapter 1 title=Rain", "Chapter 2 title=Harvest"}));
    // The list may be emptied; read-only it then shows the dash.
    pressAndSettle(named<TextActionButton>(shown.body(), "Remove chapter 1"));
    pressAndSettle(named<TextActionButton>(shown.body(), "Remove chapter 1"));
    QCOMPARE(chapterHints(shown.body()), QStringList());
    tapEditToggle(shown.body());
    QApplication::processEvents();
    QCOMPARE(readOnlyValueLines(shown.body(), "chapterPlan"), QStringList{"\u2014"});
    QCOMPARE(jsonText(shown.sentItem()["chapterPlan"]), QStringLiteral("[]"));
}

void TestStoryProjectProposalBody::blankCadenceIsAbsent()
{
    Json proposal = comic();
    proposal["cadence"] = "   ";
    proposal.erase("targetDate");
    ShownKind shown(storyProjectProposalKind().entry, proposal, kShownCard);
    QVERIFY(!shownCard(shown.body())->fieldKeys().contains("cadence"));
    QVERIFY(!shownCard(shown.body())->fieldKeys().contains("targetDate"));
    const Json sent = shown.sentItem();
    QVERIFY(!sent.contains("cadence"));
    QVERIFY(!sent.contains("targetDate"));
    tapEditToggle(shown.body());
    QApplication::processEvents();
    QCOMPARE(named<ElegantDropdownButton>(shown.body(), QStringLiteral("Target date"))->label(),
             QStringLiteral("Not set"));
}

void TestStoryProjectProposalBody::unknownKindReadsAsStory()
{
    Json proposal = comic();
    proposal["workKind"] = "novel";
    ShownKind shown(storyProjectProposalKind().entry, proposal, kShownCard);
    QCOMPARE(readOnlyValueLines(shown.body(), "workKind"), QStringList{"Story"});
    QCOMPARE(jsonText(shown.sentItem()["workKind"]), QStringLiteral("\"story\""));
}

void TestStoryProjectProposalBody::typePickerChangesTheKind()
{
    Json proposal = comic();
    proposal["title"] = "";
    StoryProjectOverlayPage page(proposal);
    QVERIFY(page.window);
    QWidget* body = page.body;
    tap(named<ElegantDropdownButton>(body, QStringLiteral("Type")));
    ElegantPopupMenu* menu = nullptr;
    QTRY_VERIFY((menu = page.window->findChild<ElegantPopupMenu*>()) != nullptr);
    QStringList labels;
    for (const auto& item : menu->items()) {
        labels.append(item.label + (item.selected ? QStringLiteral(" *") : QString()));
    }
    QCOMPARE(labels, (QStringList{"Comic *", "Book", "Story", "Course"}));
    tap(menu->rowWidget(3));
    QApplication::processEvents();
    QTRY_COMPARE(named<ElegantDropdownButton>(body, QStringLiteral("Type"))->label(),
                 QStringLiteral("Course"));
    QCOMPARE(shownCard(body)->heroTitle(), QStringLiteral("New course"));
    QCOMPARE(jsonText(page.sentItem()["workKind"]), QStringLiteral("\"course\""));
}

void TestStoryProjectProposalBody::dates_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    addTextRow("a calendar date", {"2026-03-05", "5 Mar 2026"});
    addTextRow("December, two-digit day", {"2027-12-31", "31 Dec 2027"});
    addTextRow("a phrase is shown as it is", {"next spring", "next spring"});
    addTextRow("unpadded is not a calendar date", {"2026-3-5", "2026-3-5"});
    addTextRow("blank", {"  ", ""});
}

void TestStoryProjectProposalBody::dates()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(StoryProjectProposalText::formatDate(stored), shown);
}

void TestStoryProjectProposalBody::pickerStart_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QDate>("start");
    const QDate today(2026, 6, 10);
    QTest::newRow("a later date") << "2026-09-01" << QDate(2026, 9, 1);
    QTest::newRow("a past date starts today") << "2026-01-01" << today;
    QTest::newRow("a phrase starts today") << "next spring" << today;
    QTest::newRow("today") << "2026-06-10" << today;
}

void TestStoryProjectProposalBody::pickerStart()
{
    QFETCH(QString, stored);
    QFETCH(QDate, start);
    Json proposal = comic();
    proposal["targetDate"] = stored.toStdString();
    const auto read = StoryProjectProposalPayloadV1::fromJson(proposal);
    QCOMPARE(StoryProjectProposalText::pickerStart(read->targetDate(), QDate(2026, 6, 10)), start);
}

void TestStoryProjectProposalBody::pickedDateIsSentInTheConfirm()
{
    StoryProjectOverlayPage page(comic());
    QVERIFY(page.window);
    QWidget* body = page.body;
    // The proposed date has passed, so the picker opens on today's month.
    tap(named<ElegantDropdownButton>(body, QStringLiteral("Target date")));
    ElegantDatePickerPanel* panel = nullptr;
    QTRY_VERIFY((panel = page.window->findChild<ElegantDatePickerPanel*>()) != nullptr);
    const QDate today = QDate::currentDate();
    QWidget* cell = panel->calendar()->dayCell(today.day());
    QVERIFY(cell);
    cell->setFocus(Qt::TabFocusReason);
    QTest::keyClick(cell, Qt::Key_Space);
    QTest::keyClick(panel->doneButton(), Qt::Key_Space);
    QTRY_COMPARE(named<ElegantDropdownButton>(body, QStringLiteral("Target date"))->label(),
                 StoryProjectProposalText::formatDate(today.toString(Qt::ISODate)));
    QCOMPARE(jsonText(page.sentItem()["targetDate"]),
             QStringLiteral("\"%1\"").arg(today.toString(Qt::ISODate)));
}

void TestStoryProjectProposalBody::pickedDateIsStoredAsCalendarDate()
{
    QCOMPARE(StoryProjectProposalText::calendarDate(QDate(2027, 1, 9)),
             QStringLiteral("2027-01-09"));
    QCOMPARE(StoryProjectProposalText::calendarDate(QDate(987, 11, 30)),
             QStringLiteral("0987-11-30"));
}

KELD_TEST(TestStoryProjectProposalBody);
#include "tst_story_project_proposal_body.moc"
