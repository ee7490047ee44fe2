#include "support/test_registry.h"

#include "support/await_task.h"
#include "support/loopback_service_host.h"
#include "support/message_capture.h"

#include "models/contact.h"
#include "models/goal.h"
#include "models/json_object.h"
#include "models/note.h"
#include "models/report_detail.h"
#include "models/strategy.h"
#include "models/task.h"
#include "services/rest/analytics/reports_service.h"
#include "services/rest/office/goal_service.h"
#include "services/rest/office/strategy_service.h"
#include "services/rest/office/task_service.h"
#include "services/rest/office/team_service.h"
#include "state/domain_services/contact_service.h"
#include "state/domain_services/note_service.h"
#include "utils/async_errors.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <exception>

using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;

namespace {

// Runs one lookup; its result as "none", "raised: <error>" or the name the record carries.
QCoro::Task<QString> lookUp(QString operation, QString id)
{
    QString outcome;
    try {
        if (operation == QLatin1String("task")) {
            const TaskService service;
            const std::optional<Task> task = co_await service.getTaskById(id);
            outcome = task ? task->title() : QStringLiteral("none");
        } else if (operation == QLatin1String("goal")) {
            const GoalService service;
            const std::optional<Goal> goal = co_await service.getGoal(id);
            outcome = goal ? goal->name() : QStringLiteral("none");
        } else if (operation == QLatin1String("note")) {
            NoteService service;
            const std::optional<Note> note = co_await service.getNote(id);
            outcome = note ? note->title() : QStringLiteral("none");
        } else if (operation == QLatin1String("strategy")) {
            const StrategyService service;
            const std::optional<Strategy> strategy = co_await service.getStrategy(id);
            outcome = strategy ? strategy->name() : QStringLiteral("none");
        } else if (operation == QLatin1String("report")) {
            const ReportsService service;
            const ReportDetail report = co_await service.getReport(id);
            outcome = report.title();
        } else if (operation == QLatin1String("contact")) {
            const ContactService service;
            const Contact contact = co_await service.getContact(id);
            outcome = contact.name();
        } else if (operation == QLatin1String("member")) {
            const TeamService service;
            const std::optional<JsonObject> member = co_await service.getTeamMemberDetails(id);
            outcome =
                member ? QString::fromStdString(member->json().dump()) : QStringLiteral("none");
        }
    } catch (...) {
        outcome = QStringLiteral("raised: ") + AsyncErrors::describe(std::current_exception());
    }
    co_return outcome;
}

QByteArray entityLookupBodyOf(const Json& json)
{
    return QByteArray::fromStdString(json.dump());
}

const Json kNote = {{"id", "n1"},
                    {"title", "Supplier call"},
                    {"createdAt", "2026-01-02T09:00:00Z"},
                    {"updatedAt", "2026-01-02T09:00:00Z"}};

} // namespace

class TestEntityLookupServices final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lookups_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        // The first captured line starting with the service's tag; empty for none.
        QTest::addColumn<QString>("line");

        QTest::newRow("task") << "task"
                              << "t1"
                              << "/tasks/t1" << 200
                              << entityLookupBodyOf({{"data", {{"id", "t1"}, {"title", "Ship"}}}})
                              << "Ship" << QString();
        QTest::newRow("task id encoded")
            << "task"
            << "a/b"
            << "/tasks/a%2Fb" << 200
            << entityLookupBodyOf({{"data", {{"id", "x"}, {"title", "X"}}}}) << "X" << QString();
        QTest::newRow("task without data")
            << "task"
            << "t1"
            << "/tasks/t1" << 200 << entityLookupBodyOf({{"status", "success"}}) << "none"
            << QString();
        QTest::newRow("task 500") << "task"
                                  << "t1"
                                  << "/tasks/t1" << 500 << entityLookupBodyOf({{"message", "boom"}})
                                  << "none"
                                  << "[TaskService] Failed to fetch task: ";
        QTest::newRow("task malformed")
            << "task"
            << "t1"
            << "/tasks/t1" << 200 << QByteArray("{\"data\": {") << "none"
            << "[TaskService] Failed to fetch task: ";
        QTest::newRow("task dot dot") << "task"
                                      << ".." << QString() << 0 << QByteArray() << "none"
                                      << "[TaskService] Failed to fetch task: ";
        QTest::newRow("goal") << "goal"
                              << "g1"
                              << "/goals/g1" << 200
                              << entityLookupBodyOf({{"data", {{"id", "g1"}, {"name", "Grow"}}}})
                              << "Grow" << QString();
        QTest::newRow("goal data not a map")
            << "goal"
            << "g1"
            << "/goals/g1" << 200 << entityLookupBodyOf({{"data", "g1"}}) << "none" << QString();
        QTest::newRow("goal blank")
            << "goal"
            << "  " << QString() << 0 << QByteArray() << "none" << QString();
        QTest::newRow("goal 401") << "goal"
                                  << "g1"
                                  << "/goals/g1" << 401 << entityLookupBodyOf({{"message", "no"}})
                                  << "none"
                                  << "[GoalService] getGoal(g1) failed: ";
        QTest::newRow("note") << "note"
                              << "n1"
                              << "/notes/n1" << 200
                              << entityLookupBodyOf({{"status", "success"}, {"data", kNote}})
                              << "Supplier call" << QString();
        QTest::newRow("note not success")
            << "note"
            << "n1"
            << "/notes/n1" << 200 << entityLookupBodyOf({{"status", "fail"}, {"data", kNote}})
            << "none" << QString();
        QTest::newRow("note blank") << "note"
                                    << "" << QString() << 0 << QByteArray() << "none"
                                    << "[NoteService] Invalid note ID provided";
        QTest::newRow("strategy") << "strategy"
                                  << "s1"
                                  << "/strategies/s1" << 200
                                  << entityLookupBodyOf(
                                         {{"data", {{"id", "s1"}, {"name", "Lunch"}}}})
                                  << "Lunch" << QString();
        QTest::newRow("strategy 500") << "strategy"
                                      << "s1"
                                      << "/strategies/s1" << 500 << QByteArray() << "none"
                                      << "[StrategyService] getStrategy(s1) failed: ";
        QTest::newRow("report by id")
            << "report"
            << "r1"
            << "/reports/r1" << 200 << entityLookupBodyOf({{"id", "r1"}, {"title", "Week 12"}})
            << "Week 12" << QString();
        QTest::newRow("report in data")
            << "report"
            << "r1"
            << "/reports/r1" << 200 << entityLookupBodyOf({{"data", {{"title", "Week 13"}}}})
            << "Week 13" << QString();
        QTest::newRow("report shape") << "report"
                                      << "r1"
                                      << "/reports/r1" << 200 << entityLookupBodyOf({{"id", 7}})
                                      << "raised: Unexpected /reports/:id response shape"
                                      << "[ReportsService] getReport(r1) failed: Unexpected "
                                         "/reports/:id response shape";
        QTest::newRow("report list") << "report"
                                     << "r1"
                                     << "/reports/r1" << 200 << QByteArray("[]")
                                     << "raised: Unexpected /reports/:id response shape"
                                     << "[ReportsService] getReport(r1) failed: ";
        QTest::newRow("contact trimmed")
            << "contact"
            << " c1 "
            << "/contacts/c1" << 200
            << entityLookupBodyOf({{"data", {{"id", "c1"}, {"name", "Ana"}}}}) << "Ana"
            << QString();
        QTest::newRow("contact blank")
            << "contact"
            << " " << QString() << 0 << QByteArray() << "raised: Contact ID cannot be empty"
            << "[ContactService] Error getting contact: Contact ID "
               "cannot be empty";
        QTest::newRow("member") << "member"
                                << "u1"
                                << "/teams/members/u1" << 200
                                << entityLookupBodyOf(
                                       {{"status", "success"}, {"data", {{"name", "Lena"}}}})
                                << "{\"name\":\"Lena\"}" << QString();
        QTest::newRow("member not success")
            << "member"
            << "u1"
            << "/teams/members/u1" << 200
            << entityLookupBodyOf({{"status", "error"}, {"data", {{"name", "Lena"}}}}) << "none"
            << QString();
        QTest::newRow("member 500") << "member"
                                    << "u1"
                                    << "/teams/members/u1" << 500 << QByteArray() << "none"
                                    << "[TeamService] Failed to fetch team member details: ";
    }

    void lookups()
    {
        QFETCH(QString, operation);
        QFETCH(QString, id);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        QFETCH(QString, line);
        LoopbackServiceHost host;
        QVERIFY(host.isListening());
        if (!path.isEmpty()) {
            host.fake.on("GET", path,
                         body.isEmpty() ? Reply::empty(status)
                                        : Reply::bytes(body, status, "application/json"));
        }
        MessageCapture capture;
        QCOMPARE(TestAwait::awaitTask(lookUp(operation, id)), outcome);
        QCOMPARE(host.fake.requests().size(), path.isEmpty() ? 0 : 1);
        if (!line.isEmpty()) {
            const QStringList lines = LoopbackTest::linesStartingWith(capture.lines, line);
            QCOMPARE(lines.size(), 1);
        }
    }

    void reportPeriods_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("period");
        QTest::newRow("weekly") << "\"weekly\"" << int(ReportPeriod::weekly);
        QTest::newRow("Monthly") << "\"Monthly\"" << int(ReportPeriod::monthly);
        QTest::newRow("lifetime") << "\"LIFETIME\"" << int(ReportPeriod::lifetime);
        QTest::newRow("daily") << "\"daily\"" << int(ReportPeriod::unknown);
        QTest::newRow("number") << "7" << int(ReportPeriod::unknown);
    }

    void reportPeriods()
    {
        QFETCH(QString, json);
        QFETCH(int, period);
        QCOMPARE(int(ReportDetail::parsePeriod(Json::parse(json.toStdString()))), period);
    }

    void reportFields()
    {
        const ReportDetail bare = ReportDetail::fromJson(Json::object());
        QCOMPARE(bare.title(), QString());
        QVERIFY(!bare.anchorSubjectName());
        QCOMPARE(bare.period(), ReportPeriod::unknown);
        const ReportDetail full = ReportDetail::fromJson(
            {{"title", "W"}, {"anchorSubjectName", "Olivo"}, {"periodLabel", "Week 12"}});
        QCOMPARE(full.anchorSubjectName().value_or(QString()), QStringLiteral("Olivo"));
        QCOMPARE(full.periodLabel().value_or(QString()), QStringLiteral("Week 12"));
        QVERIFY_THROWS_EXCEPTION(std::exception, ReportDetail::fromJson({{"title", 5}}));
    }
};

KELD_TEST(TestEntityLookupServices);
#include "tst_entity_lookup_services.moc"
