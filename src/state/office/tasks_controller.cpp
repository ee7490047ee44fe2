#include "state/office/tasks_controller.h"

#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QSignalBlocker>

using namespace Qt::Literals::StringLiterals;

TasksController::TasksController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
{
    connect(&m_tree, &TaskStateProvider::changed, this, &TasksController::changed);
}

TasksController::~TasksController() = default;

void TasksController::start()
{
    if (const std::optional<QString> stored = preference(QLatin1String(kViewModeKey))) {
        m_boardChoice = *stored == u"grid"_s;
    }
    AsyncErrors::detach(load());
}

QCoro::Task<void> TasksController::load()
{
    m_phase = Phase::loading;
    m_errorText.clear();
    Q_EMIT changed();
    consolePrint(lcOffice(), u"📋 [TasksPage] Loading tasks and team members..."_s);
    // Both start before either is awaited; each has its own cancel token.
    auto loadingTasks = m_load.run([fetch = m_inputs.fetchTasks] { return fetch(); });
    auto loadingMembers = m_loadMembers.run([fetch = m_inputs.fetchMembers] { return fetch(); });
    auto tasks = co_await std::move(loadingTasks);
    if (tasks.dropped()) {
        co_return;
    }
    auto members = co_await std::move(loadingMembers);
    if (members.dropped()) {
        co_return;
    }
    if (tasks.failed() || members.failed() || !tasks.value()) {
        const std::exception_ptr error = tasks.failed() ? tasks.error() : members.error();
        const QString reason =
            error ? AsyncErrors::describe(error) : u"the service gave no task list"_s;
        consolePrint(lcOffice(), u"❌ [TasksPage] Error loading data: "_s + reason);
        m_phase = Phase::error;
        m_errorText = u"Failed to load tasks"_s;
        Q_EMIT changed();
        co_return;
    }
    m_tasks = *tasks.value();
    m_members = members.value().value_or(QList<User>());
    m_phase = Phase::content;
    cacheQuietly([this] { m_tree.cacheTasks(m_tasks); });
    Q_EMIT changed();
    consolePrint(lcOffice(), u"📋 [TasksPage] Loaded "_s + QString::number(m_tasks.size()) +
                                 u" tasks and "_s + QString::number(m_members.size()) +
                                 u" team members"_s);
}

QCoro::Task<void> TasksController::refresh()
{
    m_tree.reset();
    auto loading = load();
    co_await std::move(loading);
}

void TasksController::setFilters(const TaskFilters& filters)
{
    m_filters = filters;
    Q_EMIT changed();
}

void TasksController::setSortOption(TaskSortOption option)
{
    m_sortOption = option;
    Q_EMIT changed();
}

void TasksController::setSortAscending(bool ascending)
{
    m_sortAscending = ascending;
    Q_EMIT changed();
}

bool TasksController::showsFilterDot() const
{
    return m_filters.hasActiveFilters() || m_sortOption != TaskSortOption::dueDate;
}

QList<Task> TasksController::processedTasks() const
{
    return sortTasks(filterTasks(m_tasks, m_filters), m_sortOption, m_sortAscending);
}

QStringList TasksController::availableTags() const
{
    return availableTaskTags(m_tasks);
}

ScreenSnapshot TasksController::buildScreenSnapshot() const
{
    return tasksScreenSnapshot(processedTasks());
}

bool TasksController::effectiveIsGrid(int windowWidth) const
{
    return m_boardChoice.value_or(windowWidth >= kBoardMinWidth);
}

void TasksController::toggleViewMode(int windowWidth)
{
    const bool grid = !effectiveIsGrid(windowWidth);
    m_boardChoice = grid;
    Q_EMIT changed();
    setPreference(QLatin1String(kViewModeKey), grid ? u"grid"_s : u"list"_s);
}

void TasksController::replaceTask(const Task& task)
{
    for (Task& loaded : m_tasks) {
        if (loaded.id() == task.id()) {
            loaded = task;
            break;
        }
    }
    cacheQuietly([this, &task] { m_tree.cacheTask(task); });
    Q_EMIT changed();
}

void TasksController::cacheQuietly(const std::function<void()>& caching)
{
    // The views redraw once, on the changed() that follows, rather than once for the tree too.
    const QSignalBlocker quiet(&m_tree);
    caching();
}

QCoro::Task<std::optional<Task>> TasksController::changeStatus(Task task, QString status)
{
    auto sending = m_updates.run(
        [update = m_inputs.updateStatus, id = task.id(), status] { return update(id, status); });
    auto outcome = co_await std::move(sending);
    if (outcome.dropped() || outcome.failed() || !outcome.value()) {
        co_return std::nullopt;
    }
    replaceTask(*outcome.value());
    co_return outcome.value();
}

QCoro::Task<std::optional<Task>>
TasksController::changeStatusOf(QPointer<TasksController> controller, Task task, QString status)
{
    if (!controller) {
        co_return std::nullopt;
    }
    auto changing = controller->changeStatus(std::move(task), std::move(status));
    co_return co_await std::move(changing);
}

std::optional<QString> TasksController::preference(const QString& key) const
{
    return m_inputs.readPreference ? m_inputs.readPreference(key) : std::nullopt;
}

void TasksController::setPreference(const QString& key, const QString& value)
{
    if (m_inputs.writePreference) {
        m_inputs.writePreference(key, value);
    }
}

namespace {

// Runs `call` as a request of `scope`'s owner; nothing once the owner is gone, when the call is
// dropped or failed, or when it answers nothing.
template <typename T, typename Call>
QCoro::Task<std::optional<T>> tasksControllerSend(QPointer<QObject> owner, RequestScope* scope,
                                                  Call call)
{
    if (!owner) {
        co_return std::nullopt;
    }
    auto sending = scope->run(std::move(call));
    auto outcome = co_await std::move(sending);
    if (!outcome.succeeded()) {
        co_return std::nullopt;
    }
    co_return outcome.value();
}

} // namespace

TaskFieldEdits TasksController::fieldEdits()
{
    // The scope is read only while the owner lives: the guard is checked before it is touched.
    const QPointer<QObject> owner(this);
    RequestScope* scope = &m_updates;
    const TaskFieldEdits& given = m_inputs.edits;
    TaskFieldEdits edits;
    if (m_inputs.updateStatus) {
        edits.updateStatus = [owner, scope, send = m_inputs.updateStatus](QString id,
                                                                          QString status) {
            return tasksControllerSend<Task>(owner, scope,
                                             [send, id, status]() { return send(id, status); });
        };
    }
    if (given.setDueDate) {
        edits.setDueDate = [owner, scope, send = given.setDueDate](QString id,
                                                                   std::optional<Timestamp> due) {
            return tasksControllerSend<Task>(owner, scope,
                                             [send, id, due]() { return send(id, due); });
        };
    }
    if (given.setAssignee) {
        edits.setAssignee = [owner, scope, send = given.setAssignee](QString id, QString userId) {
            return tasksControllerSend<Task>(owner, scope,
                                             [send, id, userId]() { return send(id, userId); });
        };
    }
    if (given.fetchAllTasks) {
        edits.fetchAllTasks = [owner, scope, send = given.fetchAllTasks]() {
            return tasksControllerSend<QList<Task>>(owner, scope, [send]() { return send(); });
        };
    }
    if (given.addDependency) {
        edits.addDependency = [owner, scope, send = given.addDependency](QString id,
                                                                         QString dependsOn) {
            return tasksControllerSend<Task>(
                owner, scope, [send, id, dependsOn]() { return send(id, dependsOn); });
        };
    }
    return edits;
}
