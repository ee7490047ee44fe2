#include "support/await_task.h"
#include "support/test_registry.h"

#include "controller_close_check.h"
#include "services/tst_dio_client_support.h"

#include "services/rest/office/task_service.h"
#include "services/rest/office/team_service.h"
#include "services/stores/data_cache.h"
#include "state/office/tasks_controller.h"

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
        // Both requests are held open, so that both connections must close.
        m_fixture.fake().on("GET", u"/teams/members"_s, FakeService::Reply::hanging());
        TasksControllerRig rig;
        ControllerCloseCheck::closesMidRequest<TasksController>(
            m_fixture.fake(), "GET", u"/tasks"_s, rig.make(),
            [](TasksController& controller) { controller.start(); });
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

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestTasksController);
#include "tst_tasks_controller.moc"
