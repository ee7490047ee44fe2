#include "support/await_task.h"
#include "support/test_registry.h"

#include "controller_close_check.h"
#include "services/tst_dio_client_support.h"

#include "services/rest/office/task_service.h"
#include "services/rest/office/team_service.h"
#include "services/stores/data_cache.h"
#include "state/office/tasks_controller.h"
#include "utils/async_errors.h"

#include <QHash>
#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

using TasksJson = nlohmann::ordered_json;

FakeService::Reply tasksReply(std::initializer_list<const char*> ids)
{
    TasksJson data = TasksJson::array();
    for (const char* id : ids) {
        data.push_back(TasksJson{{"id", id}, {"title", id}, {"status", "PENDING"}});
    }
    return FakeService::Reply::json(TasksJson{{"status", "success"}, {"data", data}});
}

FakeService::Reply membersReply()
{
    return FakeService::Reply::json(
        TasksJson{{"status", "success"},
                  {"data", {{{"userId", "u1"}, {"email", "ann@example.com"}, {"name", "Ann"}}}}});
}

QStringList tasksIds(const QList<Task>& tasks)
{
    QStringList ids;
    for (const Task& task : tasks) {
        ids.append(task.id());
    }
    return ids;
}

// Controllers over the app's services on the loopback service, with preferences in memory.
struct TasksControllerRig {
    QHash<QString, QString> stored;

    std::unique_ptr<TasksController> make()
    {
        TasksController::Inputs inputs;
        inputs.fetchTasks = [] { return TaskService::getAllUserTasks(); };
        inputs.fetchMembers = [] { return TeamService::getTeamMembersAsUsers(); };
        inputs.updateStatus = [](QString id, QString status) {
            return TaskService::updateTaskStatus(std::move(status), std::move(id));
        };
        inputs.readPreference = [this](const QString& key) -> std::optional<QString> {
            if (!stored.contains(key)) {
                return std::nullopt;
            }
            return stored.value(key);
        };
        inputs.writePreference = [this](const QString& key, const QString& value) {
            stored.insert(key, value);
        };
        inputs.edits.setDueDate = [](QString id, std::optional<Timestamp> due) {
            TaskService::TaskUpdate update;
            update.dueDate = due;
            update.clearDueDate = !due;
            return TaskService::updateTask(std::move(id), std::move(update));
        };
        inputs.edits.setAssignee = [](QString id, QString userId) {
            TaskService::TaskUpdate update;
            update.assignedTo = std::move(userId);
            return TaskService::updateTask(std::move(id), std::move(update));
        };
        inputs.edits.fetchAllTasks = [] { return TaskService::getAllUserTasks(); };
        inputs.edits.addDependency = [](QString id, QString dependsOn) {
            return TaskService::addDependency(std::move(dependsOn), std::move(id));
        };
        return std::make_unique<TasksController>(std::move(inputs));
    }
};

} // namespace

class TestTasksController final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        TaskService::invalidateListCaches();
        DataCache::clear(QLatin1String(TeamService::kMembersCacheKey));
    }
    void cleanup() { m_fixture.tearDown(); }

    // Tasks and members load together; a task list the service could not give is the error
    // phase, never an empty list; members it could not give are none.
    void loadPhases_data()
    {
        QTest::addColumn<int>("tasksStatus");
        QTest::addColumn<int>("membersStatus");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("tasks");
        QTest::addColumn<int>("members");
        const int content = int(TasksController::Phase::content);
        const int error = int(TasksController::Phase::error);
        QTest::newRow("both") << 200 << 200 << content << "" << 2 << 1;
        QTest::newRow("members failing are none") << 200 << 500 << content << "" << 2 << 0;
        QTest::newRow("tasks failing are an error")
            << 500 << 200 << error << "Failed to load tasks" << 0 << 0;
    }
    void loadPhases()
    {
        QFETCH(int, tasksStatus);
        QFETCH(int, membersStatus);
        QFETCH(int, phase);
        QFETCH(QString, error);
        QFETCH(int, tasks);
        QFETCH(int, members);
        m_fixture.fake().on("GET", u"/tasks"_s,
                            tasksStatus == 200 ? tasksReply({"a", "b"})
                                               : FakeService::Reply::empty(tasksStatus));
        m_fixture.fake().on("GET", u"/teams/members"_s,
                            membersStatus == 200 ? membersReply()
                                                 : FakeService::Reply::empty(membersStatus));
        TasksControllerRig rig;
        auto controller = rig.make();
        QCOMPARE(controller->phase(), TasksController::Phase::loading);
        TestAwait::awaitTask(controller->load());
        QCOMPARE(int(controller->phase()), phase);
        QCOMPARE(controller->errorText(), error);
        QCOMPARE(controller->tasks().size(), tasks);
        QCOMPARE(controller->members().size(), members);
        QCOMPARE(m_fixture.fake().count("GET", u"/teams/members"_s), 1);
        if (tasks > 0) {
            QVERIFY(controller->tree()->getCachedTask(u"a"_s));
        }
    }

    // Retry after a failed read loads again and shows the tasks.
    void retryAfterAFailedRead()
    {
        m_fixture.fake().on(
            "GET", u"/tasks"_s,
            QList<FakeService::Reply>{FakeService::Reply::empty(500), tasksReply({"a"})});
        m_fixture.fake().on("GET", u"/teams/members"_s, membersReply());
        TasksControllerRig rig;
        auto controller = rig.make();
        TestAwait::awaitTask(controller->load());
        QCOMPARE(controller->phase(), TasksController::Phase::error);
        TestAwait::awaitTask(controller->load());
        QCOMPARE(controller->phase(), TasksController::Phase::content);
        QCOMPARE(tasksIds(controller->tasks()), QStringList{u"a"_s});
    }

    // Of two overlapping loads only the newer applies.
    void theNewestLoadWins()
    {
        m_fixture.fake().on("GET", u"/teams/members"_s, membersReply());
        m_fixture.fake().on(
            "GET", u"/tasks"_s,
            QList<FakeService::Reply>{FakeService::Reply::hanging(), tasksReply({"new"})});
        TasksControllerRig rig;
        auto controller = rig.make();
        auto first = controller->load();
        QTRY_COMPARE(m_fixture.fake().count("GET", u"/tasks"_s), 1);
        TestAwait::awaitTask(controller->load());
        QCOMPARE(controller->phase(), TasksController::Phase::content);
        QCOMPARE(tasksIds(controller->tasks()), QStringList{u"new"_s});
    }

    void closedMidLoadCancels()
    {
        // Both requests are held open, so that both connections must close; the members' request
        // must have arrived before the requests are counted.
        TasksControllerRig rig;
        ControllerCloseCheck::closesMidRequest<TasksController>(
            m_fixture.fake(), "GET", u"/tasks"_s, rig.make(),
            [](TasksController& controller) { controller.start(); }, {u"/teams/members"_s});
    }

    // A status change the service took replaces the task; one it refused changes nothing.
    void statusChanges_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        QTest::newRow("taken") << 200 << "COMPLETED";
        QTest::newRow("refused") << 500 << "PENDING";
    }
    void statusChanges()
    {
        QFETCH(int, status);
        QFETCH(QString, shown);
        m_fixture.fake().on("GET", u"/tasks"_s, tasksReply({"a"}));
        m_fixture.fake().on("GET", u"/teams/members"_s, membersReply());
        m_fixture.fake().on("PUT", u"/tasks/a/status"_s,
                            status == 200 ? FakeService::Reply::json(TasksJson{
                                                {"status", "success"},
                                                {"data", {{"id", "a"}, {"status", "COMPLETED"}}}})
                                          : FakeService::Reply::empty(status));
        TasksControllerRig rig;
        auto controller = rig.make();
        TestAwait::awaitTask(controller->load());
        const std::optional<Task> changed = TestAwait::awaitTask(
            controller->changeStatus(controller->tasks().first(), u"COMPLETED"_s));
        QCOMPARE(changed.has_value(), status == 200);
        const auto puts = m_fixture.fake().requestsTo("PUT", u"/tasks/a/status"_s);
        QCOMPARE(puts.size(), qsizetype(1));
        QCOMPARE(QString::fromStdString(puts.first().json().dump()),
                 u"{\"status\":\"COMPLETED\"}"_s);
        QCOMPARE(controller->tasks().first().status(), shown);
    }

    // No stored choice: the board from 900 pixels of window; a stored "grid" is the board at
    // any width, any other text the list; toggling stores the other view.
    void viewChoice_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("grid");
        QTest::newRow("none, 900") << "" << 900 << true;
        QTest::newRow("none, 899") << "" << 899 << false;
        QTest::newRow("grid, narrow") << "grid" << 400 << true;
        QTest::newRow("list, wide") << "list" << 1400 << false;
        QTest::newRow("other text, wide") << "tiles" << 1400 << false;
    }
    void viewChoice()
    {
        QFETCH(QString, stored);
        QFETCH(int, width);
        QFETCH(bool, grid);
        m_fixture.fake().on("GET", u"/tasks"_s, tasksReply({}));
        m_fixture.fake().on("GET", u"/teams/members"_s, membersReply());
        TasksControllerRig rig;
        if (!stored.isEmpty()) {
            rig.stored.insert(u"tasks_view_mode"_s, stored);
        }
        auto controller = rig.make();
        controller->start();
        QCOMPARE(controller->effectiveIsGrid(width), grid);
        controller->toggleViewMode(width);
        QCOMPARE(controller->effectiveIsGrid(width), !grid);
        QCOMPARE(rig.stored.value(u"tasks_view_mode"_s), grid ? u"list"_s : u"grid"_s);
        QTRY_COMPARE(controller->phase(), TasksController::Phase::content);
    }

    // The processed tasks follow the filter and sort; the dot shows for a filter or another sort,
    // not for the direction alone; a task not loaded is not added.
    void processingAndReplacing()
    {
        m_fixture.fake().on("GET", u"/tasks"_s, tasksReply({"b", "a"}));
        m_fixture.fake().on("GET", u"/teams/members"_s, membersReply());
        TasksControllerRig rig;
        auto controller = rig.make();
        TestAwait::awaitTask(controller->load());
        QVERIFY(!controller->showsFilterDot());
        controller->setSortAscending(false);
        QVERIFY(!controller->showsFilterDot());
        controller->setSortOption(TaskSortOption::alphabetical);
        QVERIFY(controller->showsFilterDot());
        QCOMPARE(tasksIds(controller->processedTasks()), (QStringList{u"b"_s, u"a"_s}));
        controller->setSortAscending(true);
        QCOMPARE(tasksIds(controller->processedTasks()), (QStringList{u"a"_s, u"b"_s}));
        controller->replaceTask(Task::fromJson(TasksJson{{"id", "zz"}, {"title", "zz"}}));
        QCOMPARE(controller->tasks().size(), 2);
        controller->setFilters(
            TaskFilters::empty().copyWith({.statuses = QSet<QString>{u"BLOCKED"_s}}));
        QVERIFY(controller->processedTasks().isEmpty());
        QCOMPARE(controller->buildScreenSnapshot().modules().first().moduleId(), u"tasks.empty"_s);
    }

    // The pickers' changes go out as the controller's requests, each with its one field, and
    // hand back the task the service returned; a refused change hands back nothing.
    void fieldEditsSendOneField_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("bodyStart");
        QTest::addColumn<bool>("returned");
        QTest::newRow("status") << "status" << 200 << "PUT /tasks/t1/status"
                                << "{\"status\":\"BLOCKED\"" << true;
        QTest::newRow("due date at noon") << "due" << 200 << "PUT /tasks/t1"
                                          << "{\"dueDate\":\"2031-03-05T12:00:00" << true;
        QTest::newRow("due date cleared as null") << "clearDue" << 200 << "PUT /tasks/t1"
                                                  << "{\"dueDate\":null}" << true;
        QTest::newRow("assignee") << "assign" << 200 << "PUT /tasks/t1"
                                  << "{\"assignedTo\":\"u2\"}" << true;
        QTest::newRow("unassigned as null") << "unassign" << 200 << "PUT /tasks/t1"
                                            << "{\"assignedTo\":null}" << true;
        QTest::newRow("dependency") << "depend" << 200 << "POST /tasks/t1/dependencies"
                                    << "{\"dependsOnTaskId\":\"t2\"" << true;
        QTest::newRow("refused hands back nothing") << "assign" << 500 << "PUT /tasks/t1"
                                                    << "{\"assignedTo\":\"u2\"}" << false;
    }

    void fieldEditsSendOneField()
    {
        QFETCH(QString, edit);
        QFETCH(int, status);
        QFETCH(QString, request);
        QFETCH(QString, bodyStart);
        QFETCH(bool, returned);
        FakeService& fake = m_fixture.fake();
        const TasksJson task{{"id", "t1"}, {"title", "Paint"}, {"status", "BLOCKED"}};
        const FakeService::Reply reply =
            status == 200 ? FakeService::Reply::json(TasksJson{{"data", task}})
                          : FakeService::Reply::json(TasksJson{{"message", "boom"}}, status);
        const QStringList parts = request.split(u' ');
        fake.on(parts.at(0).toLatin1(), parts.at(1), reply);
        // The dependency's waiting task is read again after the change.
        fake.on("GET", u"/tasks/t1"_s, FakeService::Reply::json(TasksJson{{"data", task}}));
        TasksControllerRig rig;
        auto controller = rig.make();
        const TaskFieldEdits edits = controller->fieldEdits();
        const QString id = u"t1"_s;
        QCoro::Task<std::optional<Task>> sending = [&]() -> QCoro::Task<std::optional<Task>> {
            if (edit == u"status"_s) {
                return edits.updateStatus(id, u"BLOCKED"_s);
            }
            if (edit == u"due"_s) {
                return edits.setDueDate(id, Timestamp::parseIso8601(u"2031-03-05T12:00:00Z"_s));
            }
            if (edit == u"clearDue"_s) {
                return edits.setDueDate(id, std::nullopt);
            }
            if (edit == u"assign"_s) {
                return edits.setAssignee(id, u"u2"_s);
            }
            if (edit == u"unassign"_s) {
                return edits.setAssignee(id, QString());
            }
            return edits.addDependency(id, u"t2"_s);
        }();
        const std::optional<Task> result = TestAwait::awaitTask(std::move(sending));
        QCOMPARE(result.has_value(), returned);
        if (result) {
            QCOMPARE(result->id(), id);
        }
        const auto sent = fake.requestsTo(parts.at(0).toLatin1(), parts.at(1));
        QCOMPARE(sent.size(), qsizetype(1));
        const QString body = QString::fromStdString(sent.first().json().dump());
        QVERIFY2(body.startsWith(bodyStart), qPrintable(body));
        // Nothing of the controller's lists changes: the view hands a task back itself.
        QVERIFY(controller->tasks().isEmpty());
    }

    // Closing the page drops a change still on its way; a change asked after it sends nothing.
    void fieldEditsEndWithTheController()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("PUT", u"/tasks/t1"_s, FakeService::Reply::hanging());
        TasksControllerRig rig;
        auto controller = rig.make();
        const TaskFieldEdits edits = controller->fieldEdits();
        std::optional<std::optional<Task>> result;
        AsyncErrors::detach([](TaskFieldEdits edits, auto* result) -> QCoro::Task<void> {
            *result = co_await edits.setAssignee(u"t1"_s, u"u2"_s);
        }(edits, &result));
        QTRY_COMPARE_WITH_TIMEOUT(fake.count("PUT", u"/tasks/t1"_s), 1, 3000);
        controller.reset();
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 3000);
        QVERIFY(!result->has_value());
        QTRY_COMPARE_WITH_TIMEOUT(fake.openConnectionCount(), 0, 3000);
        QVERIFY(!TestAwait::awaitTask(edits.fetchAllTasks()));
        QCOMPARE(fake.count("GET", u"/tasks"_s), 0);
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestTasksController);
#include "tst_tasks_controller.moc"
