#include "support/message_capture.h"
#include "support/test_registry.h"
#include "tst_repository_support.h"

#include "repositories/decision_repository.h"

#include <QTest>

#include <memory>

using namespace RepositoryTest;

namespace {

Json decisionJson(const char* id)
{
    return Json{{"id", id}, {"condition", "When a reporter asks"}, {"status", "ACTIVE"}};
}

Json successJson(const Json& data)
{
    return Json{{"status", "success"}, {"data", data}};
}

QByteArray success(const Json& data)
{
    return bodyOf(successJson(data));
}

// One operation run by name against id; its result in a few words ("none", "decision d1",
// "page of 1", "3 executions", "true"), or "raises" when it threw.
QCoro::Task<QString> outcomeOf(const DecisionRepository& repository, QString operation, QString id)
{
    try {
        std::optional<Decision> decision;
        if (operation == QLatin1String("getDecisions")) {
            const auto page = co_await repository.getDecisions(PaginationParams{});
            co_return QStringLiteral("page of %1").arg(page.items().size());
        } else if (operation == QLatin1String("getDecision")) {
            decision = co_await repository.getDecision(id);
        } else if (operation == QLatin1String("updateDecision")) {
            decision = co_await repository.updateDecision(id, {.alertsOperator = false});
        } else if (operation == QLatin1String("toggleDecisionStatus")) {
            decision = co_await repository.toggleDecisionStatus(id, DecisionStatus::PAUSED);
        } else if (operation == QLatin1String("updateDecisionActions")) {
            decision = co_await repository.updateDecisionActions({}, id);
        } else if (operation == QLatin1String("getDecisionExecutions")) {
            const auto executions = co_await repository.getDecisionExecutions(id);
            co_return QStringLiteral("%1 executions").arg(executions.size());
        } else if (operation == QLatin1String("deleteDecision")) {
            const bool deleted = co_await repository.deleteDecision(id);
            co_return deleted ? QStringLiteral("true") : QStringLiteral("false");
        } else {
            qFatal("unknown operation");
        }
        co_return decision ? QStringLiteral("decision ") + decision->id() : QStringLiteral("none");
    } catch (const std::exception&) {
        co_return QStringLiteral("raises");
    }
}

QByteArray methodOf(const QString& operation)
{
    if (operation.startsWith(QLatin1String("get"))) {
        return "GET";
    }
    return operation == QLatin1String("deleteDecision") ? "DELETE" : "PUT";
}

QString pathOf(const QString& operation, const QString& segment)
{
    if (operation == QLatin1String("getDecisions")) {
        return QStringLiteral("/decisions");
    }
    const QString path = QStringLiteral("/decisions/") + segment;
    return operation == QLatin1String("getDecisionExecutions")
               ? path + QStringLiteral("/executions")
               : path;
}

} // namespace

class TestDecisionRepository final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(startHost(m_host)); }
    void cleanup() { m_host.reset(); }

    void updateBodies_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("body");

        QTest::newRow("critical priority goes out as URGENT") << "priority critical"
                                                              << R"({"priority":"URGENT"})";
        QTest::newRow("high priority keeps its name") << "priority high"
                                                      << R"({"priority":"HIGH"})";
        QTest::newRow("condition before status, whatever the call sets first")
            << "condition and status"
            << R"({"condition":"When asked","status":"PAUSED"})";
        QTest::newRow("all five in their order")
            << "all"
            << R"({"condition":"c","boundTo":["pipeline:messaging"],"status":"ARCHIVED","priority":"LOW","alertsOperator":false})";
        QTest::newRow("nothing given still sends an empty object") << "nothing"
                                                                   << "{}";
        QTest::newRow("toggle sends the status alone") << "toggle"
                                                       << R"({"status":"COMPLETED"})";
        QTest::newRow("actions in list order, each by its writer")
            << "actions"
            << R"({"actions":[{"id":"a1","prose":"Reply","relevanceScore":7,"sortOrder":0},{"prose":"Ask me","relevanceScore":5,"sortOrder":1,"requiresApproval":true}]})";
    }
    void updateBodies()
    {
        QFETCH(QString, operation);
        QFETCH(QString, body);
        m_host->fake.on("PUT", "/decisions/d1", Reply::json((successJson(decisionJson("d1")))));
        const DecisionRepository repository;
        const QString id = QStringLiteral("d1");

        std::optional<Decision> decision;
        if (operation == QLatin1String("priority critical")) {
            decision = TestAwait::awaitTask(
                repository.updateDecision(id, {.priority = DecisionPriority::CRITICAL}));
        } else if (operation == QLatin1String("priority high")) {
            decision = TestAwait::awaitTask(
                repository.updateDecision(id, {.priority = DecisionPriority::HIGH}));
        } else if (operation == QLatin1String("condition and status")) {
            DecisionRepository::DecisionChanges changes;
            changes.status = DecisionStatus::PAUSED;
            changes.condition = QStringLiteral("When asked");
            decision = TestAwait::awaitTask(repository.updateDecision(id, changes));
        } else if (operation == QLatin1String("all")) {
            decision = TestAwait::awaitTask(repository.updateDecision(
                id, {.condition = QStringLiteral("c"),
                     .boundTo = QStringList{QStringLiteral("pipeline:messaging")},
                     .status = DecisionStatus::ARCHIVED,
                     .priority = DecisionPriority::LOW,
                     .alertsOperator = false}));
        } else if (operation == QLatin1String("nothing")) {
            decision = TestAwait::awaitTask(repository.updateDecision(id, {}));
        } else if (operation == QLatin1String("toggle")) {
            decision = TestAwait::awaitTask(
                repository.toggleDecisionStatus(id, DecisionStatus::COMPLETED));
        } else {
            const QList<DecisionAction> actions{
                DecisionAction({.id = QStringLiteral("a1"),
                                .prose = QStringLiteral("Reply"),
                                .relevanceScore = 7,
                                .sortOrder = 0}),
                DecisionAction({.prose = QStringLiteral("Ask me"),
                                .relevanceScore = 5,
                                .sortOrder = 1,
                                .requiresApproval = true}),
            };
            decision = TestAwait::awaitTask(repository.updateDecisionActions(actions, id));
        }

        QCOMPARE(onlyBody(m_host->fake), body);
        QVERIFY(decision);
        QCOMPARE(decision->condition(), QStringLiteral("When a reporter asks"));
    }

    void listQuery_data()
    {
        QTest::addColumn<std::optional<QString>>("status");
        QTest::addColumn<QString>("query");

        QTest::newRow("no status key without a status")
            << std::optional<QString>() << "page=1&limit=3";
        QTest::newRow("an empty status is sent too")
            << std::optional<QString>(QString()) << "page=1&limit=3&status=";
        QTest::newRow("status filter")
            << std::optional<QString>(QStringLiteral("PAUSED")) << "page=1&limit=3&status=PAUSED";
    }
    void listQuery()
    {
        QFETCH(std::optional<QString>, status);
        QFETCH(QString, query);
        m_host->fake.on("GET", "/decisions",
                        Reply::json((successJson(
                            Json{{"items", {decisionJson("d1")}},
                                 {"pagination", {{"page", 1}, {"limit", 3}, {"total", 1}}}}))));
        const DecisionRepository repository;

        const auto page = TestAwait::awaitTask(
            repository.getDecisions(PaginationParams{.page = 1, .limit = 3}, status));

        QCOMPARE(m_host->fake.requests().size(), 1);
        QCOMPARE(m_host->fake.requests().first().query.toString(), query);
        QCOMPARE(page.items().size(), 1);
        QCOMPARE(page.items().first().id(), QStringLiteral("d1"));
    }

    void pathsCarryEncodedIds_data()
    {
        QTest::addColumn<QString>("operation");
        const QStringList operations{"getDecision",           "updateDecision",
                                     "toggleDecisionStatus",  "updateDecisionActions",
                                     "getDecisionExecutions", "deleteDecision"};
        for (const QString& operation : operations) {
            QTest::newRow(qPrintable(operation)) << operation;
        }
    }
    void pathsCarryEncodedIds()
    {
        QFETCH(QString, operation);
        const QString segment = QStringLiteral("d%2F1%20x%3F");
        m_host->fake.on(methodOf(operation), pathOf(operation, segment),
                        Reply::json((successJson(decisionJson("d/1 x?")))));
        const DecisionRepository repository;

        (void)TestAwait::awaitTask(outcomeOf(repository, operation, QStringLiteral("d/1 x?")));

        QCOMPARE(m_host->fake.requests().size(), 1);
        QCOMPARE(m_host->fake.requests().first().method, methodOf(operation));
        QCOMPARE(m_host->fake.requests().first().path, pathOf(operation, segment));
    }

    void unusableIdsAreRefused_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("line");
        QTest::newRow("getDecision, empty id")
            << "getDecision"
            << ""
            << "none"
            << "[DecisionRepository] Failed to fetch decision : ";
        QTest::newRow("updateDecision, dot")
            << "updateDecision"
            << "."
            << "none"
            << "[DecisionRepository] Failed to update decision .: ";
        QTest::newRow("executions, dot dot")
            << "getDecisionExecutions"
            << ".."
            << "0 executions"
            << "[DecisionRepository] Failed to fetch executions for ..: ";
        QTest::newRow("delete, empty id") << "deleteDecision"
                                          << ""
                                          << "false"
                                          << "[DecisionRepository] Failed to delete decision : ";
    }
    void unusableIdsAreRefused()
    {
        QFETCH(QString, operation);
        QFETCH(QString, id);
        QFETCH(QString, outcome);
        QFETCH(QString, line);
        const DecisionRepository repository;
        MessageCapture capture;

        QCOMPARE(TestAwait::awaitTask(outcomeOf(repository, operation, id)), outcome);

        QVERIFY(m_host->fake.requests().isEmpty());
        const QStringList lines = linesStartingWith(capture.lines, line);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(QLatin1String("Exception: ")), qPrintable(lines.first()));
    }

    void executions_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("summaries");

        Json many = Json::array();
        QStringList first20;
        for (int i = 0; i < 25; ++i) {
            const std::string summary = "run " + std::to_string(i);
            many.push_back(Json{{"summary", summary}, {"status", "done"}});
            if (i < 20) {
                first20.append(QString::fromStdString(summary));
            }
        }
        QTest::newRow("25 valid executions give the first 20")
            << success(Json{{"items", many}}) << first20;
        QTest::newRow("an unreadable execution and a non-object are skipped")
            << success(Json{{"items",
                             {Json{{"summary", "a"}}, Json{{"summary", 7}}, "text",
                              Json{{"summary", "b"}}}}})
            << QStringList{"a", "b"};
        QTest::newRow("items not a list gives none")
            << success(Json{{"items", Json{{"summary", "a"}}}}) << QStringList{};
        QTest::newRow("data not an object gives none") << success(Json::array()) << QStringList{};
        QTest::newRow("no success gives none")
            << bodyOf(Json{{"status", "error"}, {"data", {{"items", {Json{{"summary", "a"}}}}}}})
            << QStringList{};
    }
    void executions()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, summaries);
        m_host->fake.on("GET", "/decisions/d1/executions",
                        Reply::bytes(body, 200, "application/json"));
        const DecisionRepository repository;
        MessageCapture capture;

        const auto executions = TestAwait::awaitTask(repository.getDecisionExecutions("d1"));

        QStringList read;
        for (const DecisionExecution& execution : executions) {
            read.append(execution.summary());
        }
        QCOMPARE(read, summaries);
        QCOMPARE(m_host->fake.requests().first().query.toString(), QStringLiteral("limit=20"));
        QVERIFY(linesStartingWith(capture.lines, "[DecisionRepository]").isEmpty());
    }

    void deleteReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("204 without a body is a success") << 204 << QByteArray() << true;
        QTest::newRow("200 with an empty body is a success") << 200 << QByteArray() << true;
        QTest::newRow("status envelope success") << 200 << success(nullptr) << true;
        QTest::newRow("an envelope naming another status is no success")
            << 200 << bodyOf(Json{{"status", "error"}}) << false;
    }
    void deleteReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, deleted);
        m_host->fake.on("DELETE", "/decisions/d1", replyOf(status, body, "application/json"));
        const DecisionRepository repository;

        QCOMPARE(TestAwait::awaitTask(repository.deleteDecision("d1")), deleted);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        // Empty: no line is written.
        QTest::addColumn<QString>("line");

        const QByteArray notObject = success(Json::array());
        const QByteArray refused = bodyOf(Json{{"status", "error"}, {"data", decisionJson("d1")}});
        QTest::newRow("list: 500 is logged and raised")
            << "getDecisions" << 500 << QByteArray() << "raises"
            << "[DecisionRepository] Failed to fetch decisions: DioException [badResponse] status "
               "500";
        QTest::newRow("list: data a list is a reading failure, raised")
            << "getDecisions" << 200 << notObject << "raises"
            << "[DecisionRepository] Failed to fetch decisions: JsonReadError: ";
        QTest::newRow("list: no success is the empty page, silently")
            << "getDecisions" << 200 << refused << "page of 0"
            << "";
        QTest::newRow("list: no body is the empty page")
            << "getDecisions" << 200 << QByteArray() << "page of 0"
            << "";
        QTest::newRow("read: 404 is logged, none")
            << "getDecision" << 404 << QByteArray() << "none"
            << "[DecisionRepository] Failed to fetch decision d1: DioException [badResponse] "
               "status 404";
        QTest::newRow("read: data not an object is logged, none")
            << "getDecision" << 200 << notObject << "none"
            << "[DecisionRepository] Failed to fetch decision d1: JsonReadError: ";
        QTest::newRow("read: a text body is logged, none")
            << "getDecision" << 200 << QByteArray("fine") << "none"
            << "[DecisionRepository] Failed to fetch decision d1: JsonReadError: ";
        QTest::newRow("read: no success, none, silently")
            << "getDecision" << 200 << refused << "none"
            << "";
        QTest::newRow("read: data unwrapped")
            << "getDecision" << 200 << success(decisionJson("d1")) << "decision d1"
            << "";
        QTest::newRow("update: 500 is logged, none")
            << "updateDecision" << 500 << QByteArray() << "none"
            << "[DecisionRepository] Failed to update decision d1: DioException";
        QTest::newRow("toggle: the update logs its own failure")
            << "toggleDecisionStatus" << 500 << QByteArray() << "none"
            << "[DecisionRepository] Failed to update decision d1: DioException";
        QTest::newRow("actions: 500 is logged, none")
            << "updateDecisionActions" << 500 << QByteArray() << "none"
            << "[DecisionRepository] Failed to update actions on d1: DioException";
        QTest::newRow("executions: 500 is logged, empty list")
            << "getDecisionExecutions" << 500 << QByteArray() << "0 executions"
            << "[DecisionRepository] Failed to fetch executions for d1: DioException";
        QTest::newRow("executions: a text body is logged, empty list")
            << "getDecisionExecutions" << 200 << QByteArray("fine") << "0 executions"
            << "[DecisionRepository] Failed to fetch executions for d1: JsonReadError: ";
        QTest::newRow("delete: 500 is logged, false")
            << "deleteDecision" << 500 << QByteArray() << "false"
            << "[DecisionRepository] Failed to delete decision d1: DioException";
    }
    void failures()
    {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        QFETCH(QString, line);
        const QByteArray contentType = body.startsWith('{') || body.startsWith('[')
                                           ? QByteArray("application/json")
                                           : QByteArray("text/plain");
        m_host->fake.on(methodOf(operation), pathOf(operation, "d1"),
                        replyOf(status, body, contentType));
        const DecisionRepository repository;
        MessageCapture capture;

        QCOMPARE(TestAwait::awaitTask(outcomeOf(repository, operation, "d1")), outcome);

        const QStringList lines = linesStartingWith(capture.lines, "[DecisionRepository]");
        if (line.isEmpty()) {
            QVERIFY2(lines.isEmpty(), qPrintable(lines.join('\n')));
        } else {
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines.first().startsWith(line), qPrintable(lines.first()));
        }
    }

private:
    std::unique_ptr<RepositoryTestHost> m_host;
};

KELD_TEST(TestDecisionRepository);
#include "tst_decision_repository.moc"
