#include "support/message_capture.h"
#include "support/test_registry.h"
#include "tst_repository_support.h"

#include "repositories/note_repository.h"
#include "repositories/playbook_note_entry.h"
#include "services/net/dio_client.h"

#include <QTest>

#include <memory>

using namespace RepositoryTest;

namespace {

const QString kLimitLine = QStringLiteral("[NoteRepository] listPlaybookNotes stopped at");

Json noteJson(int index, bool playbook)
{
    Json note = {{"id", "n" + std::to_string(index)},
                 {"title", "T"},
                 {"content", "C"},
                 {"createdAt", "2025-01-01T00:00:00Z"},
                 {"updatedAt", "2025-01-02T00:00:00Z"}};
    if (playbook) {
        note["isPlaybook"] = true;
    }
    return note;
}

// count notes, every second one a playbook, with the pagination given (none when null).
QByteArray notesPage(int count, const Json& pagination = Json())
{
    Json items = Json::array();
    for (int i = 0; i < count; ++i) {
        items.push_back(noteJson(i, i % 2 == 0));
    }
    Json data = {{"items", items}};
    if (!pagination.is_null()) {
        data["pagination"] = pagination;
    }
    return QByteArray::fromStdString(Json{{"status", "success"}, {"data", data}}.dump());
}

// Built outside the coroutine below: GCC 12 rejects braced initializers inside one.
NoteRepository::NoteValues someValues()
{
    return {.title = QStringLiteral("T")};
}

JsonObject someAction()
{
    return JsonObject(Json{{"action", "archive"}});
}

template <class T> QString summaryOf(const std::optional<T>& value)
{
    return value ? QStringLiteral("value") : QStringLiteral("none");
}

// Runs one operation by name; its result as "raised", "none", "value", "true", "false",
// "empty" or "items".
QCoro::Task<QString> noteRepositoryRunOperation(QString operation, QString id)
{
    NoteRepository repository;
    try {
        if (operation == QLatin1String("getNotes")) {
            const auto page = co_await repository.getNotes(PaginationParams{});
            co_return page.isEmpty() ? QStringLiteral("empty") : QStringLiteral("items");
        }
        if (operation == QLatin1String("getNote")) {
            co_return summaryOf(co_await repository.getNote(id));
        }
        if (operation == QLatin1String("createNote")) {
            co_return summaryOf(co_await repository.createNote(someValues()));
        }
        if (operation == QLatin1String("updateNote")) {
            co_return summaryOf(co_await repository.updateNote(id, someValues()));
        }
        if (operation == QLatin1String("deleteNote")) {
            const bool done = co_await repository.deleteNote(id);
            co_return done ? QStringLiteral("true") : QStringLiteral("false");
        }
        if (operation == QLatin1String("performBulkAction")) {
            (void)co_await repository.performBulkAction(someAction());
            co_return QStringLiteral("value");
        }
        if (operation == QLatin1String("recordRelevanceFeedback")) {
            const bool done = co_await repository.recordRelevanceFeedback(QStringLiteral("f"),
                                                                          QStringLiteral("u"));
            co_return done ? QStringLiteral("true") : QStringLiteral("false");
        }
        if (operation == QLatin1String("listPlaybookLibrary")) {
            const auto entries = co_await repository.listPlaybookLibrary();
            co_return entries.isEmpty() ? QStringLiteral("empty") : QStringLiteral("items");
        }
        if (operation == QLatin1String("getLibraryPlaybook")) {
            co_return summaryOf(co_await repository.getLibraryPlaybook(id));
        }
        if (operation == QLatin1String("importPlaybook")) {
            (void)co_await repository.importPlaybook(id);
            co_return QStringLiteral("value");
        }
        if (operation == QLatin1String("listPlaybookNotes")) {
            const auto entries = co_await repository.listPlaybookNotes();
            co_return entries.isEmpty() ? QStringLiteral("empty") : QStringLiteral("items");
        }
    } catch (const std::exception&) {
        co_return QStringLiteral("raised");
    }
    qFatal("unknown operation");
    co_return QString();
}

} // namespace

class TestNoteRepository final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(startHost(m_host)); }
    void cleanup() { m_host.reset(); }

    void scansPlaybookPages_data()
    {
        QTest::addColumn<QList<QByteArray>>("pages");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("playbooks");
        QTest::addColumn<bool>("limitLine");

        QTest::newRow("full page with hasMore false: one request")
            << QList<QByteArray>{notesPage(100, Json{{"hasMore", false}})} << 1 << 50 << false;
        QTest::newRow("hasMore true goes on whatever the page size")
            << QList<QByteArray>{notesPage(3, Json{{"hasMore", true}}),
                                 notesPage(2, Json{{"hasMore", false}})}
            << 2 << 3 << false;
        QTest::newRow("no pagination: 100, 100 and 37 notes make three requests")
            << QList<QByteArray>{notesPage(100), notesPage(100), notesPage(37)} << 3 << 119
            << false;
        QTest::newRow("no pagination: full pages stop at the page limit with a line")
            << QList<QByteArray>{notesPage(100)} << 20 << 1000 << true;
        QTest::newRow("hasMore true on every page stops at the page limit")
            << QList<QByteArray>{notesPage(1, Json{{"hasMore", true}})} << 20 << 20 << true;
        QTest::newRow("an empty page stops")
            << QList<QByteArray>{notesPage(100), notesPage(0), notesPage(100)} << 2 << 50 << false;
        QTest::newRow("a status other than success stops, keeping what was found")
            << QList<QByteArray>{notesPage(100), bodyOf(Json{{"status", "error"}})} << 2 << 50
            << false;
        QTest::newRow("no body stops")
            << QList<QByteArray>{notesPage(100), QByteArray()} << 2 << 50 << false;
        QTest::newRow("data that is no object stops")
            << QList<QByteArray>{bodyOf(Json{{"status", "success"}, {"data", {1, 2}}})} << 1 << 0
            << false;
        QTest::newRow("no items stops")
            << QList<QByteArray>{bodyOf(Json{{"status", "success"}, {"data", Json::object()}})} << 1
            << 0 << false;
    }
    void scansPlaybookPages()
    {
        QFETCH(QList<QByteArray>, pages);
        QFETCH(int, requests);
        QFETCH(int, playbooks);
        QFETCH(bool, limitLine);
        QList<Reply> replies;
        for (const QByteArray& page : pages) {
            replies.append(replyOf(200, page, "application/json"));
        }
        m_host->fake.on("GET", "/notes", replies);
        MessageCapture capture;

        const auto found = TestAwait::awaitTask(NoteRepository().listPlaybookNotes());

        QCOMPARE(found.size(), playbooks);
        const auto sent = m_host->fake.requestsTo("GET", "/notes");
        QCOMPARE(sent.size(), requests);
        for (int i = 0; i < sent.size(); ++i) {
            QCOMPARE(sent[i].query.toString(QUrl::FullyDecoded),
                     QStringLiteral("page=%1&limit=100").arg(i + 1));
        }
        const QStringList expected =
            limitLine ? QStringList{QStringLiteral("[NoteRepository] listPlaybookNotes stopped at "
                                                   "20 pages (%1 playbooks from 2000 notes "
                                                   "scanned) — there may be more.")
                                        .arg(playbooks)}
                      : QStringList();
        QCOMPARE(linesStartingWith(capture.lines, QStringLiteral("[NoteRepository]")), expected);
    }

    void scanFailureDropsWhatWasFound()
    {
        m_host->fake.on("GET", "/notes",
                        QList<Reply>{replyOf(200, notesPage(100), "application/json"),
                                     replyOf(200, notesPage(100), "application/json"),
                                     Reply::empty(500)});
        MessageCapture capture;

        const auto error = errorOf(NoteRepository().listPlaybookNotes());

        QVERIFY(error && error->contains(QStringLiteral("500")));
        QCOMPARE(m_host->fake.count("GET", "/notes"), 3);
        QCOMPARE(linesStartingWith(capture.lines, QStringLiteral("[NoteRepository]")),
                 QStringList{QStringLiteral("[NoteRepository] Failed to list playbook notes: ") +
                             *error});
    }

    void recognisesPlaybooks_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<bool>("kept");

        Json note = noteJson(1, false);
        Json upper = note;
        upper["isPlaybook"] = false;
        upper["tags"] = {"PLAYBOOK:growth"};
        QTest::newRow("prefix test is case-sensitive") << bodyOf(upper) << false;
        Json flagged = note;
        flagged["isPlaybook"] = true;
        QTest::newRow("isPlaybook true without tags") << bodyOf(flagged) << true;
        Json tagged = note;
        tagged["tags"] = {"other", "playbook:growth"};
        QTest::newRow("one tag with the prefix") << bodyOf(tagged) << true;
        Json textFlag = note;
        textFlag["isPlaybook"] = "true";
        QTest::newRow("isPlaybook as text is not true") << bodyOf(textFlag) << false;
        Json tagText = note;
        tagText["tags"] = "playbook:growth";
        QTest::newRow("tags that are no list") << bodyOf(tagText) << false;
        QTest::newRow("an item that is no object is passed over") << QByteArray("\"x\"") << false;
    }
    void recognisesPlaybooks()
    {
        QFETCH(QByteArray, item);
        QFETCH(bool, kept);
        const QByteArray body = "{\"status\": \"success\", \"data\": {\"items\": [" + item +
                                "], \"pagination\": {\"hasMore\": false}}}";
        m_host->fake.on("GET", "/notes", Reply::bytes(body, 200, "application/json"));

        const auto found = TestAwait::awaitTask(NoteRepository().listPlaybookNotes());

        QCOMPARE(found.size(), kept ? 1 : 0);
    }

    void readsPlaybookEntries_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QString>("summary");

        Json tags = noteJson(1, true);
        tags["playbookTags"] = {"x", "linkedin", "twitter", "growth"};
        QTest::newRow("platforms distinct, x as twitter; first line of work")
            << bodyOf(tags)
            << "platforms twitter,linkedin | work growth | temporary 0 | subject - | name - | "
               "from - | until -";
        Json temporary = noteJson(1, true);
        temporary["playbookTags"] = {"temporary", "retail", "politics"};
        QTest::newRow("playbook tag temporary is not the temporary mark")
            << bodyOf(temporary)
            << "platforms  | work retail | temporary 0 | subject - | name - | from - | until -";
        Json marked = noteJson(1, true);
        marked["tags"] = {"playbook:temporary"};
        QTest::newRow("ordinary tag playbook:temporary")
            << bodyOf(marked)
            << "platforms  | work - | temporary 1 | subject - | name - | from - | until -";
        Json subject = noteJson(1, true);
        subject["subjectId"] = " s1 ";
        subject["metadata"] = {
            {"subjectName", "  Acme  "},
            {"validity", {{"from", "not a time"}, {"until", "2025-06-30T12:00:00Z"}}}};
        QTest::newRow("subject untrimmed id, trimmed name; unparsable from")
            << bodyOf(subject)
            << "platforms  | work - | temporary 0 | subject  s1  | name Acme | from - | until "
               "2025-06-30";
        Json blank = noteJson(1, true);
        blank["subjectId"] = "";
        blank["metadata"] = {{"subjectName", "   "}, {"validity", "2025"}};
        QTest::newRow("blank subject name, empty subject id, validity no object")
            << bodyOf(blank)
            << "platforms  | work - | temporary 0 | subject - | name - | from - | until -";
    }
    void readsPlaybookEntries()
    {
        QFETCH(QByteArray, item);
        QFETCH(QString, summary);
        const PlaybookNoteEntry entry = PlaybookNoteEntry::fromJson(JsonTestParsed(item));
        const auto text = [](const std::optional<QString>& value) {
            return value.value_or(QStringLiteral("-"));
        };
        const auto day = [](const std::optional<Timestamp>& value) {
            return value ? value->toIso8601().left(10) : QStringLiteral("-");
        };
        QCOMPARE(QStringLiteral("platforms %1 | work %2 | temporary %3 | subject %4 | name %5 | "
                                "from %6 | until %7")
                     .arg(entry.platforms().join(u','), text(entry.lineOfWorkCategory()))
                     .arg(entry.isTemporary())
                     .arg(text(entry.subjectId()), text(entry.subjectName()),
                          day(entry.validFrom()), day(entry.validUntil())),
                 summary);
    }

    void writesBodiesInOrder_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body");

        const QString note = dumpOf(
            Json{{"title", "T"}, {"content", ""}, {"tags", Json::array()}, {"isPrivate", false}});
        QTest::newRow("createNote sends all four keys")
            << "createNote" << QByteArray("POST") << "/notes" << note;
        QTest::newRow("updateNote sends all four keys")
            << "updateNote" << QByteArray("PUT") << "/notes/n1" << note;
        QTest::newRow("relevance feedback")
            << "recordRelevanceFeedback" << QByteArray("POST") << "/notes/feedback"
            << dumpOf(Json{{"userId", "u"}, {"feedbackType", "relevance"}, {"feedback", "f"}});
        QTest::newRow("bulk action sent as given")
            << "performBulkAction" << QByteArray("POST") << "/notes/bulk"
            << dumpOf(Json{{"action", "archive"}});
    }
    void writesBodiesInOrder()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, body);
        m_host->fake.on(method, path,
                        Reply::json(Json{{"status", "success"}, {"data", noteJson(1, false)}}));

        const QString result =
            TestAwait::awaitTask(noteRepositoryRunOperation(operation, QStringLiteral("n1")));

        QVERIFY(result == QLatin1String("value") || result == QLatin1String("true"));
        QCOMPARE(onlyBody(m_host->fake), body);
    }

    void encodesIdsAndTags_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");

        QTest::newRow("getNote") << "getNote" << QByteArray("GET") << "/notes/a%2Fb%20c";
        QTest::newRow("updateNote") << "updateNote" << QByteArray("PUT") << "/notes/a%2Fb%20c";
        QTest::newRow("deleteNote") << "deleteNote" << QByteArray("DELETE") << "/notes/a%2Fb%20c";
        QTest::newRow("getLibraryPlaybook")
            << "getLibraryPlaybook" << QByteArray("GET") << "/notes/library/a%2Fb%20c";
        QTest::newRow("importPlaybook")
            << "importPlaybook" << QByteArray("POST") << "/notes/library/a%2Fb%20c/import";
    }
    void encodesIdsAndTags()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        m_host->fake.on(method, "/notes/*",
                        Reply::json(Json{{"status", "success"}, {"data", noteJson(1, false)}}));

        (void)TestAwait::awaitTask(noteRepositoryRunOperation(operation, QStringLiteral("a/b c")));

        QCOMPARE(m_host->fake.requests().size(), 1);
        QCOMPARE(m_host->fake.requests().first().method, method);
        QCOMPARE(m_host->fake.requests().first().path, path);
    }

    void refusesEmptyIds_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("line");

        const QString refusal = QStringLiteral(": Exception: Not a usable id for a request path");
        QTest::newRow("getNote") << "getNote"
                                 << "none"
                                 << "[NoteRepository] Failed to fetch note " + refusal;
        QTest::newRow("updateNote") << "updateNote"
                                    << "none"
                                    << "[NoteRepository] Failed to update note " + refusal;
        QTest::newRow("deleteNote") << "deleteNote"
                                    << "false"
                                    << "[NoteRepository] Failed to delete note " + refusal;
        QTest::newRow("getLibraryPlaybook")
            << "getLibraryPlaybook"
            << "none"
            << "[NoteRepository] Failed to fetch library playbook " + refusal;
        QTest::newRow("importPlaybook") << "importPlaybook"
                                        << "raised"
                                        << "[NoteRepository] Failed to import playbook " + refusal;
    }
    void refusesEmptyIds()
    {
        QFETCH(QString, operation);
        QFETCH(QString, result);
        QFETCH(QString, line);
        m_host->fake.on([](const FakeService::RecordedRequest&) { return true; },
                        [](const FakeService::RecordedRequest&) { return Reply::empty(204); });
        MessageCapture capture;

        QCOMPARE(TestAwait::awaitTask(noteRepositoryRunOperation(operation, QString())), result);
        QCOMPARE(m_host->fake.requests().size(), 0);
        QCOMPARE(linesStartingWith(capture.lines, QStringLiteral("[NoteRepository]")),
                 QStringList{line});
    }

    void bulkActionErrors_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");

        QTest::newRow("not a success")
            << 200 << bodyOf(Json{{"status", "error"}})
            << "Exception: Failed to perform bulk action: Exception: Bulk action failed";
        QTest::newRow("transport error")
            << 500 << QByteArray()
            << "Exception: Failed to perform bulk action: DioException [badResponse] status 500: "
               "The service answered 500";
    }
    void bulkActionErrors()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        m_host->fake.on("POST", "/notes/bulk", replyOf(status, body, "application/json"));

        const auto error = errorOf(NoteRepository().performBulkAction(JsonObject()));

        QCOMPARE(error, std::optional<QString>(message));
    }

    void importWithoutResultRaises()
    {
        m_host->fake.on("POST", "/notes/library/growth/import",
                        Reply::json(Json{{"status", "success"}, {"data", nullptr}}));
        MessageCapture capture;

        const auto error = errorOf(NoteRepository().importPlaybook(QStringLiteral("growth")));

        QCOMPARE(error,
                 std::optional<QString>(QStringLiteral("Exception: Failed to import playbook")));
        QCOMPARE(linesStartingWith(capture.lines, QStringLiteral("[NoteRepository]")),
                 QStringList{QStringLiteral("[NoteRepository] Failed to import playbook growth: "
                                            "Exception: Failed to import playbook")});
    }

    void readsLibrary_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("tags");

        QTest::newRow("object items read, others skipped")
            << bodyOf(Json{{"status", "success"},
                           {"data", {{"items", {{{"tag", "growth"}}, 3, {{"tag", "retail"}}}}}}})
            << QStringList{QStringLiteral("growth"), QStringLiteral("retail")};
        QTest::newRow("data no object")
            << bodyOf(Json{{"status", "success"}, {"data", {1}}}) << QStringList();
        QTest::newRow("no items") << bodyOf(Json{{"status", "success"}, {"data", Json::object()}})
                                  << QStringList();
    }
    void readsLibrary()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, tags);
        m_host->fake.on("GET", "/notes/library", Reply::bytes(body, 200, "application/json"));

        const auto entries = TestAwait::awaitTask(NoteRepository().listPlaybookLibrary());

        QStringList read;
        for (const auto& entry : entries) {
            read.append(entry.tag());
        }
        QCOMPARE(read, tags);
    }

    void handlesFailures_data()
    {
        addFailureColumns<QString>("result");

        struct Op {
            const char* name;
            const char* method;
            const char* path;
            const char* line;
            // The result after a failure, and after a reply that is not a success.
            const char* onFailure;
            const char* onNoSuccess;
        };
        const Op ops[] = {
            {"getNotes", "GET", "/notes", "Failed to fetch notes", "raised", "empty"},
            {"getNote", "GET", "/notes/n1", "Failed to fetch note n1", "none", "none"},
            {"createNote", "POST", "/notes", "Failed to create note", "none", "none"},
            {"updateNote", "PUT", "/notes/n1", "Failed to update note n1", "none", "none"},
            {"deleteNote", "DELETE", "/notes/n1", "Failed to delete note n1", "false", "false"},
            {"performBulkAction", "POST", "/notes/bulk", "Failed to perform bulk action", "raised",
             "raised"},
            {"recordRelevanceFeedback", "POST", "/notes/feedback",
             "Failed to record relevance feedback", "false", "false"},
            {"listPlaybookLibrary", "GET", "/notes/library", "Failed to fetch playbook library",
             "raised", "empty"},
            {"getLibraryPlaybook", "GET", "/notes/library/n1",
             "Failed to fetch library playbook n1", "none", "none"},
            {"importPlaybook", "POST", "/notes/library/n1/import", "Failed to import playbook n1",
             "raised", "raised"},
            {"listPlaybookNotes", "GET", "/notes", "Failed to list playbook notes", "raised",
             "empty"},
        };
        const QByteArray malformed("{\"status\": \"success\"");
        const QByteArray notSuccess("{\"success\": false, \"data\": {}}");
        const QByteArray list("[]");
        for (const Op& op : ops) {
            const QString line =
                QStringLiteral("[NoteRepository] ") + QLatin1String(op.line) + QStringLiteral(": ");
            const bool loggedWithoutSuccess =
                QLatin1String(op.onNoSuccess) == QLatin1String("raised");
            QTest::addRow("%s: 500", op.name) << op.name << QByteArray(op.method) << op.path << 500
                                              << QByteArray("{}") << op.onFailure << line;
            QTest::addRow("%s: 404", op.name) << op.name << QByteArray(op.method) << op.path << 404
                                              << QByteArray() << op.onFailure << line;
            QTest::addRow("%s: malformed JSON", op.name)
                << op.name << QByteArray(op.method) << op.path << 200 << malformed << op.onFailure
                << line;
            QTest::addRow("%s: success false", op.name)
                << op.name << QByteArray(op.method) << op.path << 200 << notSuccess
                << op.onNoSuccess << (loggedWithoutSuccess ? line : QString());
            QTest::addRow("%s: a list body", op.name) << op.name << QByteArray(op.method) << op.path
                                                      << 200 << list << op.onFailure << line;
        }
    }
    void handlesFailures()
    {
        const FailureRow row = fetchFailureRow();
        QFETCH(QString, result);
        m_host->fake.on(row.method, row.path, replyOf(row.status, row.body, "application/json"));
        MessageCapture capture;

        QCOMPARE(
            TestAwait::awaitTask(noteRepositoryRunOperation(row.operation, QStringLiteral("n1"))),
            result);

        QCOMPARE(m_host->fake.count(row.method, row.path), 1);
        const QString logged =
            loggedLinePrefixMismatch(capture.lines, QStringLiteral("[NoteRepository]"), row.line);
        QVERIFY2(logged.isEmpty(), qPrintable(logged));
    }

private:
    static Json JsonTestParsed(const QByteArray& text) { return Json::parse(text.toStdString()); }

    std::unique_ptr<RepositoryTestHost> m_host;
};

KELD_TEST(TestNoteRepository);
#include "tst_note_repository.moc"
