#include "support/await_task.h"
#include "support/test_clock.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "clock_lease_timers.h"
#include "controller_close_check.h"
#include "services/tst_dio_client_support.h"

#include "services/rest/knowledge/memory_api.h"
#include "state/notes/memory_controllers.h"
#include "state/notes/note_rules.h"
#include "state/notes/notes_controllers.h"
#include "utils/async_errors.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>

using nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace NotesControllersTest {

ordered_json note(const char* id, const char* title, const char* content = "Body")
{
    return {{"id", id},
            {"title", title},
            {"content", content},
            {"tags", {"work", "ideas"}},
            {"isPrivate", true},
            {"createdAt", "2026-03-04T08:00:00Z"},
            {"updatedAt", "2026-03-04T08:00:00Z"}};
}

ordered_json memoryNote(const char* id, const char* title)
{
    return {{"id", id},
            {"title", title},
            {"content", "Keep it short"},
            {"updatedAt", "2026-03-04T08:00:00Z"}};
}

MemoryHistoryEntry entry(bool current, const char* from, const char* until)
{
    MemoryHistoryEntry::Fields fields;
    fields.current = current;
    if (from) {
        fields.validFrom = Timestamp::parseIso8601(QString::fromLatin1(from));
    }
    if (until) {
        fields.validUntil = Timestamp::parseIso8601(QString::fromLatin1(until));
    }
    return MemoryHistoryEntry(fields);
}

} // namespace NotesControllersTest

// The notes list, the note page and the memory page against the fake service, and the rules
// behind their texts.
class TestNotesControllers final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
    }
    void cleanup() { m_fixture.tearDown(); }

    // The search is taken 350 ms after the last edit, trimmed; the same text again, or blanks
    // after an empty query, change nothing.
    void searchDebounce_data()
    {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("restarts");
        QTest::newRow("abc") << QStringList{u"a"_qs, u"ab"_qs, u"abc"_qs} << u"abc"_qs << 1;
        QTest::newRow("blanks") << QStringList{u"  "_qs} << QString() << 0;
        QTest::newRow("typed and erased") << QStringList{u"abc"_qs, QString()} << QString() << 0;
        QTest::newRow("trailing blank") << QStringList{u"abc "_qs} << u"abc"_qs << 1;
    }
    void searchDebounce()
    {
        QFETCH(QStringList, edits);
        QFETCH(QString, query);
        QFETCH(int, restarts);
        TestClock clock;
        auto timers = std::make_shared<ClockLeaseTimers>();
        NotesListController list(timers);
        QSignalSpy restarted(&list, &NotesListController::identityChanged);
        for (const QString& edit : edits) {
            list.setSearchText(edit);
            timers->advance(clock, 100ms);
        }
        QCOMPARE(restarted.count(), 0);
        timers->advance(clock, 250ms);
        QCOMPARE(restarted.count(), restarts);
        QCOMPARE(list.activeQuery(), query);
        QCOMPARE(list.identity(), u"0|q="_qs + query);
    }

    // The page fetch sends "search" only for a query.
    void pageQuery()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/notes"_qs,
                FakeService::Reply::json(
                    {{"status", "success"}, {"data", {{"items", ordered_json::array()}}}}));
        TestAwait::awaitTask(NotesListController::fetchPage({1, 20}, u"abc"_qs));
        TestAwait::awaitTask(NotesListController::fetchPage({1, 20}, QString()));
        const auto sent = fake.requestsTo("GET", u"/notes"_qs);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.first().query.toString(), u"page=1&limit=25&search=abc"_qs);
        QVERIFY(!sent.last().query.hasQueryItem(u"search"_qs));
    }

    // Deleting the selection: the POST, then the selection ends and the list restarts; a
    // failure keeps the selection; a reload without a selected note prunes it.
    void bulkDelete()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("POST", u"/notes/bulk"_qs,
                QList<FakeService::Reply>{FakeService::Reply::json({{"message", "x"}}, 500),
                                          FakeService::Reply::json({{"status", "success"}})});
        NotesListController list;
        QList<QVariantList> toasts;
        connect(&list, &NotesListController::toast, [&toasts](bool ok, const QString& text) {
            toasts.append({ok, text});
        });
        list.startSelection(u"a"_qs);
        list.toggleSelection(u"b"_qs);
        list.toggleSelection(u"c"_qs);
        QCOMPARE(list.title(), u"3 selected"_qs);
        QCOMPARE(NoteRules::bulkDeleteQuestion(list.selection().size()),
                 u"Are you sure you want to delete 3 note(s)? This action cannot be undone."_qs);
        TestAwait::awaitTask(list.deleteSelected());
        QCOMPARE(list.selection().size(), 3);
        QVERIFY(list.isSelecting());
        QCOMPARE(toasts.last(), (QVariantList{false, u"Failed to delete notes"_qs}));
        QSignalSpy restarted(&list, &NotesListController::identityChanged);
        TestAwait::awaitTask(list.deleteSelected());
        QCOMPARE(fake.requestsTo("POST", u"/notes/bulk"_qs).last().json().dump(),
                 ordered_json({{"noteIds", {"a", "b", "c"}}, {"action", "delete"}}).dump());
        QVERIFY(!list.isSelecting());
        QCOMPARE(restarted.count(), 1);
        QCOMPARE(list.identity(), u"1|q="_qs);
        QCOMPARE(toasts.last(), (QVariantList{true, u"Notes deleted"_qs}));

        list.startSelection(u"n1"_qs);
        list.toggleSelection(u"gone"_qs);
        list.itemsLoaded({Note::fromJson(NotesControllersTest::note("n1", "A"))});
        QCOMPARE(list.selection(), QStringList{u"n1"_qs});
        list.itemsLoaded({});
        QVERIFY(!list.isSelecting());
        // The pop guard: a back step while selecting only ends the selection.
        list.startSelection(u"n1"_qs);
        QVERIFY(!list.allowPop());
        QVERIFY(!list.isSelecting());
        QVERIFY(list.allowPop());
    }

    // A new note posts with the dialog's title and moves to its own location; a titled note
    // PUTs its unchanged title, tags and private flag with the new content.
    void saves()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("POST", u"/notes"_qs,
                FakeService::Reply::json(
                    {{"status", "success"}, {"data", NotesControllersTest::note("n7", "x")}}));
        NoteDetailController created(u"new"_qs);
        QVERIFY(created.needsDetailsDialog());
        QVERIFY(created.isEditing());
        QSignalSpy relocated(&created, &NoteDetailController::relocated);
        const QString title =
            NoteRules::dialogTitle(u"  "_qs, QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
        QVERIFY(QRegularExpression(u"^Untitled - 03-09-26 - \\d+$"_qs).match(title).hasMatch());
        QCOMPARE(TestAwait::awaitTask(created.save(u"  "_qs, title, QStringList(), false)),
                 NoteDetailController::SaveResult::emptyContent);
        QCOMPARE(fake.count("POST", u"/notes"_qs), 0);
        QCOMPARE(TestAwait::awaitTask(created.save(u" Hello "_qs, title, QStringList(), false)),
                 NoteDetailController::SaveResult::created);
        QCOMPARE(
            QString::fromStdString(
                fake.requestsTo("POST", u"/notes"_qs).first().json()["title"].get<std::string>()),
            title);
        QCOMPARE(relocated.count(), 1);
        QCOMPARE(relocated.first().first().toString(), u"/notes/n7"_qs);

        fake.on("GET", u"/notes/n1"_qs,
                FakeService::Reply::json(
                    {{"status", "success"}, {"data", NotesControllersTest::note("n1", "Plan")}}));
        fake.on(
            "PUT", u"/notes/n1"_qs,
            FakeService::Reply::json({{"status", "success"},
                                      {"data", NotesControllersTest::note("n1", "Plan", "New")}}));
        NoteDetailController existing(u"n1"_qs);
        TestAwait::awaitTask(existing.load());
        QVERIFY(!existing.needsDetailsDialog());
        QVERIFY(!existing.hasUnsavedChanges(u"  Body \n"_qs));
        QVERIFY(existing.hasUnsavedChanges(u"Body 2"_qs));
        existing.startEditing();
        QCOMPARE(TestAwait::awaitTask(existing.save(u"New"_qs)),
                 NoteDetailController::SaveResult::saved);
        const ordered_json put = fake.requestsTo("PUT", u"/notes/n1"_qs).first().json();
        const ordered_json sent = {{"title", put["title"]},
                                   {"content", put["content"]},
                                   {"tags", put["tags"]},
                                   {"isPrivate", put["isPrivate"]}};
        QCOMPARE(sent.dump(), ordered_json({{"title", "Plan"},
                                            {"content", "New"},
                                            {"tags", {"work", "ideas"}},
                                            {"isPrivate", true}})
                                  .dump());
        QVERIFY(!existing.isEditing());
    }

    // A note that failed to load offers neither edit nor delete, and nothing can be saved over
    // it.
    void failedLoadOffersNoEdit_data()
    {
        QTest::addColumn<FakeService::Reply>("reply");
        QTest::newRow("500") << FakeService::Reply::json({{"message", "down"}}, 500);
        QTest::newRow("not a success") << FakeService::Reply::json({{"status", "error"}});
    }
    void failedLoadOffersNoEdit()
    {
        QFETCH(FakeService::Reply, reply);
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/notes/n1"_qs, reply);
        NoteDetailController controller(u"n1"_qs);
        TestAwait::awaitTask(controller.load());
        QVERIFY(!controller.note());
        QCOMPARE(controller.title(), u"Note"_qs);
        QVERIFY(!controller.canEdit());
        QVERIFY(!controller.canDelete());
        controller.startEditing();
        QVERIFY(!controller.isEditing());
        QCOMPARE(TestAwait::awaitTask(controller.save(u"typed"_qs, u"T"_qs, QStringList(), false)),
                 NoteDetailController::SaveResult::failed);
        QVERIFY(!TestAwait::awaitTask(controller.remove()));
        QCOMPARE(fake.count("PUT", u"/notes/n1"_qs), 0);
        QCOMPARE(fake.count("DELETE", u"/notes/n1"_qs), 0);
    }

    void spans_data()
    {
        QTest::addColumn<MemoryHistoryEntry>("entry");
        QTest::addColumn<QString>("span");
        using NotesControllersTest::entry;
        QTest::newRow("current") << entry(true, nullptr, nullptr) << u"current"_qs;
        QTest::newRow("current since")
            << entry(true, "2026-03-03T12:00:00", nullptr) << u"since 3 Mar · current"_qs;
        QTest::newRow("past") << entry(false, "2026-03-03T12:00:00", "2026-03-09T12:00:00")
                              << u"3 Mar – 9 Mar"_qs;
        QTest::newRow("until") << entry(false, nullptr, "2026-03-09T12:00:00") << u"until 9 Mar"_qs;
        QTest::newRow("since") << entry(false, "2026-03-03T12:00:00", nullptr) << u"since 3 Mar"_qs;
        QTest::newRow("none") << entry(false, nullptr, nullptr) << QString();
    }
    void spans()
    {
        QFETCH(MemoryHistoryEntry, entry);
        QFETCH(QString, span);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        QCOMPARE(NoteRules::spanText(entry), span);
        QCOMPARE(NoteRules::oneLine(u"a \n\t b  c"_qs), u"a b c"_qs);
    }

    // The search goes with the load; a failure keeps what was loaded behind the error.
    void memoryLoads()
    {
        FakeService& fake = m_fixture.fake();
        fake.on(
            "GET", u"/notes/memory"_qs,
            QList<FakeService::Reply>{
                FakeService::Reply::json(
                    {{"data",
                      {{"playbook", {{"items", {NotesControllersTest::memoryNote("r1", "A")}}}}}}}),
                FakeService::Reply::json({{"data", ordered_json::object()}}),
                FakeService::Reply::json({{"m", 1}}, 500)});
        MemoryController memory(MemoryApi::instance());
        QCOMPARE(memory.phase(), MemoryController::Phase::loading);
        TestAwait::awaitTask(memory.load());
        QCOMPARE(memory.phase(), MemoryController::Phase::content);
        QVERIFY(
            !fake.requestsTo("GET", u"/notes/memory"_qs).last().query.hasQueryItem(u"search"_qs));
        TestAwait::awaitTask(memory.load(u"  zz "_qs));
        QCOMPARE(
            fake.requestsTo("GET", u"/notes/memory"_qs).last().query.queryItemValue(u"search"_qs),
            u"zz"_qs);
        QVERIFY(memory.inventory()->isEmpty());
        QCOMPARE(memory.loadedSearch(), u"zz"_qs);
        TestAwait::awaitTask(memory.load());
        QCOMPARE(memory.phase(), MemoryController::Phase::error);
        QCOMPARE(memory.errorMessage(),
                 std::optional<QString>(u"I could not load your memory just now."_qs));
    }

    // A double Save sends one PUT with both texts trimmed; a blank title stays blank; a failure
    // shows its text in the sheet.
    void ruleSheet()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("PUT", u"/notes/r1"_qs,
                FakeService::Reply::json({{"status", "success"}}).withDelay(100ms));
        PlaybookRuleController rule(
            MemoryApi::instance(),
            MemoryNote::fromJson(NotesControllersTest::memoryNote("r1", "  ")));
        QCOMPARE(rule.rule().title(), u"(Untitled)"_qs);
        QCOMPARE(rule.initialTitle(), QString());
        auto first = rule.save(rule.initialTitle(), u" Be brief "_qs);
        QVERIFY(rule.isBusy());
        QVERIFY(!TestAwait::awaitTask(rule.save(u"x"_qs, u"y"_qs)));
        QVERIFY(TestAwait::awaitTask(std::move(first)));
        const auto puts = fake.requestsTo("PUT", u"/notes/r1"_qs);
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts.first().json().dump(),
                 ordered_json({{"title", ""}, {"content", "Be brief"}}).dump());
        fake.on("DELETE", u"/notes/r1"_qs, FakeService::Reply::json({{"m", 1}}, 500));
        QVERIFY(!TestAwait::awaitTask(rule.forget()));
        QCOMPARE(rule.errorMessage(),
                 std::optional<QString>(u"I couldn't forget it just now — try again?"_qs));
        QVERIFY(!rule.isBusy());
    }

    void closedMidRequest_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("note") << 0;
        QTest::newRow("memory") << 1;
    }
    void closedMidRequest()
    {
        QFETCH(int, which);
        using ControllerCloseCheck::closesMidRequest;
        FakeService& fake = m_fixture.fake();
        if (which == 0) {
            closesMidRequest<NoteDetailController>(
                fake, "GET", u"/notes/n1"_qs, std::make_unique<NoteDetailController>(u"n1"_qs),
                [](NoteDetailController& c) { AsyncErrors::detach(c.load()); });
        } else {
            closesMidRequest<MemoryController>(
                fake, "GET", u"/notes/memory"_qs,
                std::make_unique<MemoryController>(MemoryApi::instance()),
                [](MemoryController& c) { AsyncErrors::detach(c.load()); });
        }
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestNotesControllers);
#include "tst_notes_controllers.moc"
