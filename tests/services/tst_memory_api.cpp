#include "chat_rest_test_host.h"
#include "support/test_registry.h"

#include "services/app_wide/service_locator.h"
#include "services/net/dio_exception.h"
#include "services/rest/auth/auth_service.h"
#include "services/rest/knowledge/memory_api.h"
#include "services/rest/knowledge/memory_review_api.h"
#include "services/stores/preferences_store.h"
#include "services/stores/secure_store.h"
#include "services/stores/session_keys.h"
#include "utils/json_read.h"

#include <QTest>
#include <QUrlQuery>

#include <functional>

using namespace ChatRestTest;

namespace {

// JSON text written with apostrophes for quotes.
QByteArray memoryApiQ(const char* text)
{
    return QByteArray(text).replace('\'', '"');
}

const MemoryApi& api()
{
    return MemoryApi::instance();
}

// The query of a recorded request, decoded, as "a=1&b=2".
QString decodedQuery(const FakeService::RecordedRequest& request)
{
    return request.query.toString(QUrl::FullyDecoded);
}

// Runs one of the enveloped reads, for tables that name the operation.
QCoro::Task<void> runRead(const QString& operation)
{
    if (operation == u"inventory") {
        (void)co_await api().getInventory();
    } else if (operation == u"history") {
        (void)co_await api().getHistory(QStringLiteral("n1"));
    } else {
        (void)co_await api().getActivityReport(QStringLiteral("yesterday"));
    }
}

void scriptRead(FakeService& fake, const QString& operation, const FakeService::Reply& reply)
{
    if (operation == u"inventory") {
        fake.on("GET", QStringLiteral("/notes/memory"), reply);
    } else if (operation == u"history") {
        fake.on("POST", QStringLiteral("/memory/recall"), reply);
    } else {
        fake.on("GET", QStringLiteral("/memory/activity-report"), reply);
    }
}

} // namespace

class TestMemoryApi final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { PreferencesStore::instance().remove(QStringLiteral("lastLeaderId")); }
    void cleanup() { PreferencesStore::instance().remove(QStringLiteral("lastLeaderId")); }

    void inventorySearchQuery_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("query");
        QTest::newRow("no search") << QString() << QString();
        QTest::newRow("blanks send no query") << "  \t " << QString();
        QTest::newRow("trimmed") << "  launch plan "
                                 << "search=launch plan";
    }

    void inventorySearchQuery()
    {
        QFETCH(QString, search);
        QFETCH(QString, query);
        ChatRestTestHost host;
        host.fake.on("GET", "/notes/memory", replyOf(200, memoryApiQ("{'data':{}}")));

        const std::optional<QString> text = search.isNull() ? std::nullopt : std::optional(search);
        const MemoryInventory inventory = TestAwait::awaitTask(api().getInventory(text));

        QVERIFY(inventory.isEmpty());
        const auto requests = host.fake.requestsTo("GET", "/notes/memory");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(decodedQuery(requests.first()), query);
        QCOMPARE(requests.first().query.isEmpty(), query.isEmpty());
    }

    void inventoryReadsSectionsLeniently()
    {
        ChatRestTestHost host;
        host.fake.on(
            "GET", "/notes/memory",
            replyOf(200,
                    memoryApiQ(
                        "{'data':{"
                        "'playbook':{'total':9,'items':["
                        "{'id':'p1','title':'  Tone  ','content':'Be brief',"
                        "'updatedAt':'2026-03-01T10:00:00Z','hasHistory':true,"
                        "'validFrom':'2026-02-01T00:00:00Z','tags':['a'],'source':'chat'},"
                        "7,"
                        "{'title':'   ','hasHistory':'true','updatedAt':'soon','validFrom':'x'}]},"
                        "'dailyBriefs':'not a section',"
                        "'pendingReview':{'items':{'id':'x'}}}}")));

        const Timestamp before = Timestamp::now();
        const MemoryInventory inventory = TestAwait::awaitTask(api().getInventory());

        QVERIFY(!inventory.isEmpty());
        QVERIFY(inventory.dailyBriefs().isEmpty());
        QVERIFY(inventory.topicBriefs().isEmpty());
        QVERIFY(inventory.pendingReview().isEmpty());
        const QList<MemoryNote>& items = inventory.playbook().items();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].id(), QStringLiteral("p1"));
        QCOMPARE(items[0].title(), QStringLiteral("Tone"));
        QCOMPARE(items[0].content(), QStringLiteral("Be brief"));
        QCOMPARE(items[0].updatedAt(), *Timestamp::parseIso8601("2026-03-01T10:00:00Z"));
        QVERIFY(items[0].hasHistory());
        QCOMPARE(items[0].validFrom(), Timestamp::parseIso8601("2026-02-01T00:00:00Z"));
        QCOMPARE(items[1].id(), QString());
        QCOMPARE(items[1].title(), QStringLiteral("(Untitled)"));
        QCOMPARE(items[1].content(), QString());
        QVERIFY(!items[1].hasHistory());
        QVERIFY(items[1].updatedAt() >= before);
        QVERIFY(!items[1].validFrom());
    }

    void envelopeShapes_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("inventory: list body")
            << "inventory" << memoryApiQ("[1]") << "Unexpected memory inventory response shape";
        QTest::newRow("inventory: text body")
            << "inventory" << QByteArray("oops") << "Unexpected memory inventory response shape";
        QTest::newRow("inventory: data a list")
            << "inventory" << memoryApiQ("{'data':[]}") << "Memory inventory missing data field";
        QTest::newRow("report: empty body")
            << "report" << QByteArray() << "Unexpected activity-report response shape";
        QTest::newRow("report: no data")
            << "report" << memoryApiQ("{'status':'ok'}") << "Activity report missing data field";
        QTest::newRow("history: list body")
            << "history" << memoryApiQ("[]") << "Unexpected memory history response shape";
        QTest::newRow("history: data text")
            << "history" << memoryApiQ("{'data':'x'}") << "Memory history missing data field";
        QTest::newRow("history: no chain")
            << "history" << memoryApiQ("{'data':{}}") << "Memory history missing chain field";
        QTest::newRow("history: chain an object")
            << "history" << memoryApiQ("{'data':{'chain':{}}}")
            << "Memory history missing chain field";
    }

    void envelopeShapes()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        ChatRestTestHost host;
        scriptRead(host.fake, operation, replyOf(200, body));

        const auto failure = raised<DioException>(runRead(operation));

        QVERIFY(failure);
        QCOMPARE(failure->message(), message);
        QVERIFY(!failure->request().path.isEmpty());
        QCOMPARE(failure->statusCode(), std::optional<int>(200));
    }

    void wrongTypesFailTheReading_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("body");
        for (const char* note : {"{'id':5}", "{'title':3}", "{'content':false}", "{'updatedAt':17}",
                                 "{'validFrom':[]}", "{'source':1}", "{'subjectId':{}}",
                                 "{'tags':'a'}", "{'playbookTags':{}}"}) {
            QTest::addRow("note %s", note) << "inventory"
                                           << memoryApiQ("{'data':{'topicBriefs':{'items':[") +
                                                  memoryApiQ(note) + QByteArray("]}}}");
        }
        for (const char* entry : {"{'id':1}", "{'title':2}", "{'content':[]}", "{'validFrom':3}",
                                  "{'validUntil':true}", "{'supersededById':4}"}) {
            QTest::addRow("history %s", entry)
                << "history"
                << memoryApiQ("{'data':{'chain':[") + memoryApiQ(entry) + QByteArray("]}}");
        }
    }

    void wrongTypesFailTheReading()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, body);
        ChatRestTestHost host;
        scriptRead(host.fake, operation, replyOf(200, body));

        QVERIFY(raised<JsonReadError>(runRead(operation)));
    }

    void historyEntriesInReplyOrder()
    {
        ChatRestTestHost host;
        host.fake.on(
            "POST", "/memory/recall",
            replyOf(200,
                    memoryApiQ("{'data':{'chain':["
                               "{'id':'v2','title':' Now ','content':'B','current':true,"
                               "'validFrom':'2026-03-02T00:00:00Z'},"
                               "'skip',"
                               "{'title':'Then','content':'A','current':'yes',"
                               "'validFrom':'2026-03-01T00:00:00Z',"
                               "'validUntil':'2026-03-02T00:00:00Z','supersededById':'v2'}]}}")));

        const QList<MemoryHistoryEntry> entries = TestAwait::awaitTask(api().getHistory("n 1"));

        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].title(), QStringLiteral("Now"));
        QVERIFY(entries[0].current());
        QVERIFY(!entries[0].validUntil());
        QCOMPARE(entries[1].content(), QStringLiteral("A"));
        QVERIFY(!entries[1].current());
        QCOMPARE(entries[1].validUntil(), Timestamp::parseIso8601("2026-03-02T00:00:00Z"));
    }

    void historyAsksForTheActingUser_data()
    {
        QTest::addColumn<QString>("leader");
        QTest::addColumn<QString>("userId");
        QTest::newRow("own id") << QString() << "u-1";
        QTest::newRow("empty leader keeps own id") << ""
                                                   << "u-1";
        QTest::newRow("stored leader wins") << "lead-9"
                                            << "lead-9";
    }

    void historyAsksForTheActingUser()
    {
        QFETCH(QString, leader);
        QFETCH(QString, userId);
        ChatRestTestHost host;
        host.fake.on(
            "GET", "/auth/me",
            FakeService::Reply::json(Json{{"status", "success"}, {"data", {{"userId", "u-1"}}}}));
        host.fake.on("POST", "/memory/recall", replyOf(200, memoryApiQ("{'data':{'chain':[]}}")));
        auto& auth = ServiceLocator::instance().authService();
        TestAwait::awaitTask(SecureStore::instance().write(SessionKeys::accessToken, "token"));
        const bool fetched = TestAwait::awaitTask(auth.fetchSessionContext()).has_value();
        TestAwait::awaitTask(SecureStore::instance().remove(SessionKeys::accessToken));
        QVERIFY(fetched);
        if (!leader.isNull()) {
            PreferencesStore::instance().setString(QStringLiteral("lastLeaderId"), leader);
        }

        const auto entries = TestAwait::awaitTask(api().getHistory("n1"));
        auth.clearCachedSessionContext();

        QVERIFY(entries.isEmpty());
        const auto requests = host.fake.requestsTo("POST", "/memory/recall");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().body, QByteArray(memoryApiQ("{'userId':'") + userId.toUtf8() +
                                                   memoryApiQ("','historyFor':'n1'}")));
    }

    void activityReportQuery_data()
    {
        QTest::addColumn<QString>("moduleId");
        QTest::addColumn<QString>("subjectId");
        QTest::addColumn<QString>("query");
        QTest::newRow("empty module sends neither") << "" << QString() << "window=last_week";
        QTest::newRow("module") << "sales" << QString() << "window=last_week&module=sales";
        QTest::newRow("subject before module") << "sales"
                                               << "s-1"
                                               << "window=last_week&subjectId=s-1&module=sales";
    }

    void activityReportQuery()
    {
        QFETCH(QString, moduleId);
        QFETCH(QString, subjectId);
        QFETCH(QString, query);
        ChatRestTestHost host;
        host.fake.on(
            "GET", "/memory/activity-report",
            replyOf(200, memoryApiQ("{'data':{'status':'ready','scope':'module','title':'Week',"
                                    "'content':'Did things','generatedAt':'2026-03-01T09:00:00Z',"
                                    "'window':'last_week','periodLabel':'Last week'}}")));

        const std::optional<QString> subject =
            subjectId.isNull() ? std::nullopt : std::optional(subjectId);
        const PeriodActivityReport report =
            TestAwait::awaitTask(api().getActivityReport("last_week", moduleId, subject));

        QCOMPARE(decodedQuery(host.fake.requestsTo("GET", "/memory/activity-report").first()),
                 query);
        QCOMPARE(report.status(), PeriodActivityReport::Status::ready);
        QCOMPARE(report.scope(), PeriodActivityReport::Scope::module);
        QCOMPARE(report.title(), QStringLiteral("Week"));
        QCOMPARE(report.content(), QStringLiteral("Did things"));
        QCOMPARE(report.generatedAt(), Timestamp::parseIso8601("2026-03-01T09:00:00Z"));
        QVERIFY(!report.subjectName());
    }

    void activityReportDefaults()
    {
        const PeriodActivityReport report = PeriodActivityReport::fromJson(
            Json{{"status", "pending"}, {"scope", "Subject"}, {"generatedAt", "never"}});
        QCOMPARE(report.status(), PeriodActivityReport::Status::empty);
        QCOMPARE(report.scope(), PeriodActivityReport::Scope::global);
        QVERIFY(!report.generatedAt());
        QCOMPARE(report.title(), QString());
    }

    void playbookEditsAndDeletes()
    {
        ChatRestTestHost host;
        host.fake.on("PUT", "/notes/n%2F1", replyOf(200, memoryApiQ("{'status':'success'}")));
        host.fake.on("DELETE", "/notes/n%2F1", replyOf(204, QByteArray()));

        TestAwait::awaitTask(api().updatePlaybook("n/1", "Body", "Title"));
        TestAwait::awaitTask(api().deleteNote("n/1"));

        QCOMPARE(host.fake.requestsTo("PUT", "/notes/n%2F1").first().body,
                 memoryApiQ("{'title':'Title','content':'Body'}"));
        QCOMPARE(host.fake.count("DELETE", "/notes/n%2F1"), 1);
    }

    void refusalsReachTheCaller()
    {
        ChatRestTestHost host;
        host.fake.on("PUT", "/notes/n1", replyOf(500, memoryApiQ("{'message':'down'}")));
        host.fake.on("POST", "/pending-actions/p1/reject", replyOf(409, QByteArray()));

        const auto edit = raised<DioException>(api().updatePlaybook("n1", "a", "b"));
        const auto reject = raised<DioException>(MemoryReviewApi::instance().reject("p1"));

        QVERIFY(edit);
        QCOMPARE(edit->statusCode(), std::optional<int>(500));
        QVERIFY(reject);
        QCOMPARE(reject->statusCode(), std::optional<int>(409));
    }

    void approveBody_data()
    {
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no edit") << QString() << QByteArray("{}");
        QTest::newRow("blank edit posts an empty object") << " \n " << QByteArray("{}");
        QTest::newRow("edited text trimmed")
            << "  Prefers mornings \n"
            << memoryApiQ("{'editedPayload':{'captures':[{'content':'Prefers mornings'}]}}");
    }

    void approveBody()
    {
        QFETCH(QString, edited);
        QFETCH(QByteArray, body);
        ChatRestTestHost host;
        host.fake.on("POST", "/pending-actions/p1/approve",
                     replyOf(200, memoryApiQ("{'status':'success'}")));

        const std::optional<QString> text = edited.isNull() ? std::nullopt : std::optional(edited);
        TestAwait::awaitTask(MemoryReviewApi::instance().approve("p1", text));

        QCOMPARE(host.fake.requestsTo("POST", "/pending-actions/p1/approve").first().body, body);
    }

    void rejectSendsNoBody()
    {
        ChatRestTestHost host;
        host.fake.on("POST", "/pending-actions/p1/reject",
                     replyOf(200, memoryApiQ("{'status':'success'}")));

        TestAwait::awaitTask(MemoryReviewApi::instance().reject("p1"));

        QCOMPARE(host.fake.requestsTo("POST", "/pending-actions/p1/reject").first().body,
                 QByteArray());
    }
};

KELD_TEST(TestMemoryApi);
#include "tst_memory_api.moc"
