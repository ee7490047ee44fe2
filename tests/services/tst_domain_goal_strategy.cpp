#include "support/test_registry.h"

#include "services/domain_service_support.h"

#include "services/rest/office/goal_service.h"
#include "services/rest/office/strategy_service.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace DomainServiceTest;

namespace {

template <class T> QString goalStrategyNames(const QList<T>& records)
{
    QStringList names;
    for (const T& record : records) {
        names.append(record.name());
    }
    return names.join(QLatin1Char(','));
}

// Kept out of the coroutine: GCC 12 rejects a braced JSON initializer inside one.
Json goalStrategyChanges()
{
    return Json{{"name", "New"}, {"target", 5}};
}

// Runs one goal or strategy operation by name; its outcome as text.
QCoro::Task<QString> goalStrategyRun(QString operation, QString id)
{
    const GoalService goals;
    const StrategyService strategies;
    if (operation == QLatin1String("listGoals")) {
        co_return goalStrategyNames(co_await goals.listGoals());
    }
    if (operation == QLatin1String("listGoals take")) {
        co_return goalStrategyNames(co_await goals.listGoals(50));
    }
    if (operation == QLatin1String("library")) {
        const QList<GoalLibraryEntry> entries = co_await goals.listGoalLibrary();
        co_return QString::number(entries.size());
    }
    if (operation == QLatin1String("goalsPage")) {
        const auto page = co_await goals.listGoalsPaginated({2, 10});
        co_return goalStrategyNames(page.items());
    }
    if (operation == QLatin1String("getGoal")) {
        const auto goal = co_await goals.getGoal(id);
        co_return goal ? goal->name() : QStringLiteral("none");
    }
    if (operation == QLatin1String("updateGoal")) {
        const auto goal = co_await goals.updateGoal(id, goalStrategyChanges());
        co_return goal ? goal->name() : QStringLiteral("none");
    }
    if (operation == QLatin1String("deleteGoal")) {
        co_return (co_await goals.deleteGoal(id)) ? QStringLiteral("true")
                                                  : QStringLiteral("false");
    }
    if (operation == QLatin1String("listStrategies")) {
        co_return goalStrategyNames(co_await strategies.listStrategies(id));
    }
    if (operation == QLatin1String("strategiesPage")) {
        const auto page = co_await strategies.listStrategiesPaginated(
            QStringLiteral("g 1"), {1, 20}, QStringLiteral("ACTIVE"));
        co_return goalStrategyNames(page.items());
    }
    if (operation == QLatin1String("pause")) {
        const auto strategy = co_await strategies.pauseStrategy(id);
        co_return strategy ? strategy->name() : QStringLiteral("none");
    }
    if (operation == QLatin1String("markAchieved")) {
        const auto strategy = co_await strategies.markAchieved(id);
        co_return strategy ? strategy->name() : QStringLiteral("none");
    }
    if (operation == QLatin1String("deleteStrategy")) {
        co_return (co_await strategies.deleteStrategy(id)) ? QStringLiteral("true")
                                                           : QStringLiteral("false");
    }
    co_return QStringLiteral("unknown operation");
}

} // namespace

// The goal and strategy clients: requests, reply shapes, and which failures are raised.
class TestDomainGoalStrategy final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void operations_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("method");
        // The path as it reaches the service, with the query when one is expected.
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("line");
        const QByteArray twoGoals =
            bodyOf({{"data", Json::array({{{"name", "A"}}, 3, {{"name", "B"}}})}});
        QTest::newRow("goals as a list")
            << "listGoals"
            << "" << QByteArray("GET") << "/goals" << 200 << twoGoals << "A,B" << QString();
        QTest::newRow("goals under items, with take")
            << "listGoals take"
            << "" << QByteArray("GET") << "/goals?take=50" << 200
            << bodyOf({{"data", {{"items", Json::array({{{"name", "I"}}})}}}}) << "I" << QString();
        QTest::newRow("goals under goals")
            << "listGoals"
            << "" << QByteArray("GET") << "/goals" << 200
            << bodyOf({{"data", {{"goals", Json::array({{{"name", "G"}}})}}}}) << "G" << QString();
        QTest::newRow("goals data without a list")
            << "listGoals"
            << "" << QByteArray("GET") << "/goals" << 200 << bodyOf({{"data", {{"other", 1}}}})
            << "" << QString();
        QTest::newRow("goals body a list") << "listGoals"
                                           << "" << QByteArray("GET") << "/goals" << 200
                                           << QByteArray("[{\"name\":\"X\"}]") << "" << QString();
        QTest::newRow("goals 500 raised")
            << "listGoals"
            << "" << QByteArray("GET") << "/goals" << 500 << QByteArray("{}") << "raised: "
            << "[GoalService] listGoals failed: ";
        QTest::newRow("goals page")
            << "goalsPage"
            << "" << QByteArray("GET") << "/goals?page=2&limit=10" << 200
            << bodyOf({{"data", {{"items", Json::array({{{"name", "P"}}})}}}}) << "P" << QString();
        QTest::newRow("library not a success")
            << "library"
            << "" << QByteArray("GET") << "/goals/library" << 200
            << bodyOf({{"status", "error"}, {"data", {{"items", Json::array({Json::object()})}}}})
            << "0" << QString();
        QTest::newRow("library 500 raised")
            << "library"
            << "" << QByteArray("GET") << "/goals/library" << 500 << QByteArray("{}") << "raised: "
            << "[GoalService] listGoalLibrary failed: ";
        QTest::newRow("update goal encoded")
            << "updateGoal"
            << "g/1" << QByteArray("PATCH") << "/goals/g%2F1" << 200
            << bodyOf({{"data", {{"name", "New"}}}}) << "New" << QString();
        QTest::newRow("update goal without data")
            << "updateGoal"
            << "g1" << QByteArray("PATCH") << "/goals/g1" << 200 << bodyOf({{"status", "success"}})
            << "none" << QString();
        QTest::newRow("update goal 409 raised")
            << "updateGoal"
            << "g1" << QByteArray("PATCH") << "/goals/g1" << 409 << QByteArray("{}") << "raised: "
            << "[GoalService] updateGoal(g1) failed: ";
        QTest::newRow("delete goal 204") << "deleteGoal"
                                         << "g1" << QByteArray("DELETE") << "/goals/g1" << 204
                                         << QByteArray() << "true" << QString();
        QTest::newRow("delete goal 500")
            << "deleteGoal"
            << "g1" << QByteArray("DELETE") << "/goals/g1" << 500 << QByteArray("{}") << "false"
            << "[GoalService] deleteGoal(g1) failed: ";
        QTest::newRow("strategies with status")
            << "listStrategies"
            << "ACTIVE" << QByteArray("GET") << "/strategies?status=ACTIVE&limit=500" << 200
            << bodyOf({{"data", {{"strategies", Json::array({{{"name", "S"}}})}}}}) << "S"
            << QString();
        QTest::newRow("strategies without status")
            << "listStrategies"
            << "" << QByteArray("GET") << "/strategies?limit=500" << 200
            << bodyOf({{"data", Json::array()}}) << "" << QString();
        QTest::newRow("strategies page")
            << "strategiesPage"
            << "" << QByteArray("GET") << "/strategies?page=1&limit=20&status=ACTIVE&goalId=g%201"
            << 200 << bodyOf({{"data", Json::array({{{"name", "Q"}}})}}) << "Q" << QString();
        QTest::newRow("pause encoded")
            << "pause"
            << "s/1" << QByteArray("POST") << "/strategies/s%2F1/pause" << 200
            << bodyOf({{"data", {{"name", "Paused"}}}}) << "Paused" << QString();
        QTest::newRow("mark achieved without data")
            << "markAchieved"
            << "s1" << QByteArray("POST") << "/strategies/s1/mark-achieved" << 200
            << bodyOf({{"data", nullptr}}) << "none" << QString();
        QTest::newRow("pause 500 raised") << "pause"
                                          << "s1" << QByteArray("POST") << "/strategies/s1/pause"
                                          << 500 << QByteArray("{}") << "raised: "
                                          << "[StrategyService] pause(s1) failed: ";
        QTest::newRow("delete strategy 204") << "deleteStrategy"
                                             << "s1" << QByteArray("DELETE") << "/strategies/s1"
                                             << 204 << QByteArray() << "true" << QString();
        QTest::newRow("delete strategy 500 raised")
            << "deleteStrategy"
            << "s1" << QByteArray("DELETE") << "/strategies/s1" << 500 << QByteArray("{}")
            << "raised: "
            << "[StrategyService] deleteStrategy(s1) failed: ";
    }

    void operations()
    {
        QFETCH(QString, operation);
        QFETCH(QString, id);
        QFETCH(QByteArray, method);
        QFETCH(QString, target);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        QFETCH(QString, line);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        const QString path = target.section(QLatin1Char('?'), 0, 0);
        fixture.host.fake.on(method, path,
                             reply.isEmpty()
                                 ? Reply::empty(status)
                                 : Reply::bytes(reply, status, LoopbackTest::contentTypeOf(reply)));
        MessageCapture capture;
        const QString got = outcomeOf([=] { return goalStrategyRun(operation, id); });
        QVERIFY2(outcome == QLatin1String("raised: ") ? got.startsWith(outcome) : got == outcome,
                 qPrintable(got));
        const auto requests = fixture.host.fake.requestsTo(method, path);
        QCOMPARE(requests.size(), 1);
        const QString query = requests.first().query.toString(QUrl::FullyEncoded);
        QCOMPARE(query.isEmpty() ? path : path + QLatin1Char('?') + query, target);
        if (!line.isEmpty()) {
            QVERIFY(logged(capture.lines, line));
        }
    }

    void updateGoalSendsTheFields()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("PATCH", QStringLiteral("/goals/g1"),
                             Reply::json({{"data", {{"name", "New"}}}}));
        QCOMPARE(outcomeOf([] {
                     return goalStrategyRun(QStringLiteral("updateGoal"), QStringLiteral("g1"));
                 }),
                 QStringLiteral("New"));
        QCOMPARE(onlyBody(fixture.host.fake, "PATCH", QStringLiteral("/goals/g1")),
                 QByteArray(R"({"name":"New","target":5})"));
    }

    void librarySuppressesTheToast()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on(
            "GET", QStringLiteral("/goals/library"),
            Reply::json(
                {{"status", "success"}, {"data", {{"items", Json::array({{{"id", "l1"}}, 7})}}}}));
        QCOMPARE(outcomeOf([] { return goalStrategyRun(QStringLiteral("library"), {}); }),
                 QStringLiteral("1"));
    }

    void blankIdsSendNothing_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("goal") << "getGoal";
    }

    void blankIdsSendNothing()
    {
        QFETCH(QString, operation);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        QCOMPARE(outcomeOf([=] { return goalStrategyRun(operation, QStringLiteral("  ")); }),
                 QStringLiteral("none"));
        const StrategyService strategies;
        QVERIFY(!TestAwait::awaitTask(strategies.getStrategy(QStringLiteral(" "))));
        QCOMPARE(fixture.host.fake.requests().size(), 0);
    }
};

KELD_TEST(TestDomainGoalStrategy);
#include "tst_domain_goal_strategy.moc"
