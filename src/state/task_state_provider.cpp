#include "state/task_state_provider.h"

#include "services/net/logged_call.h"
#include "services/rest/office/task_service.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/settled.h"

#include <QPointer>

#include <tuple>

TaskStateProvider::TaskStateProvider(QObject* parent)
    : QObject(parent)
{
}

void TaskStateProvider::cacheTasks(const QList<Task>& tasks)
{
    for (const Task& task : tasks) {
        m_tasks.insert(task.id(), task);
    }
    Q_EMIT changed();
}

void TaskStateProvider::cacheTask(const Task& task)
{
    m_tasks.insert(task.id(), task);
    for (const Task& child : task.childTasks()) {
        m_tasks.insert(child.id(), child);
    }
    Q_EMIT changed();
}

void TaskStateProvider::reset()
{
    m_tasks.clear();
    m_expanded.clear();
    m_children.clear();
    m_loading.clear();
    Q_EMIT changed();
}

bool TaskStateProvider::isLoadingChildren(const QString& taskId) const
{
    return m_loading.contains(taskId);
}

std::optional<QList<Task>> TaskStateProvider::getCachedChildren(const QString& taskId) const
{
    const auto found = m_children.constFind(taskId);
    if (found == m_children.cend()) {
        return std::nullopt;
    }
    return *found;
}

bool TaskStateProvider::isExpanded(const QString& taskId) const
{
    return m_expanded.contains(taskId);
}

std::optional<Task> TaskStateProvider::getCachedTask(const QString& taskId) const
{
    const auto found = m_tasks.constFind(taskId);
    if (found == m_tasks.cend()) {
        return std::nullopt;
    }
    return *found;
}

QCoro::Task<void> TaskStateProvider::toggleExpanded(QString taskId)
{
    if (m_expanded.remove(taskId)) {
        Q_EMIT changed();
        co_return;
    }
    m_expanded.insert(taskId);
    Q_EMIT changed();
    if (m_children.contains(taskId)) {
        co_return;
    }
    const RestCall::FailureLine line{&lcOffice(),
                                     QStringLiteral("[TaskStateProvider] Children of ") + taskId +
                                         QStringLiteral(" not loaded: ")};
    auto loading = RestCall::orElse(RestCall::guarded(line, loadChildren(taskId)), QList<Task>());
    std::ignore = co_await std::move(loading);
}

QCoro::Task<QList<Task>> TaskStateProvider::loadChildren(QString taskId)
{
    if (m_loading.contains(taskId)) {
        co_return m_children.value(taskId);
    }
    m_loading.insert(taskId);
    Q_EMIT changed();

    QPointer<TaskStateProvider> self(this);
    auto fetching = settle([taskId] { return TaskService::fetchChildrenOrThrow(taskId); });
    Settled<QList<Task>> settled = co_await std::move(fetching);
    const std::exception_ptr failure = settled.failure;
    const QList<Task> children = settled.value.value_or(QList<Task>());
    if (!self) {
        if (failure) {
            std::rethrow_exception(failure);
        }
        co_return children;
    }
    if (!failure) {
        m_children.insert(taskId, children);
        for (const Task& child : std::as_const(children)) {
            m_tasks.insert(child.id(), child);
        }
        const auto parent = m_tasks.find(taskId);
        const auto fetched = static_cast<qint64>(children.size());
        if (parent != m_tasks.end() && parent->childCount() != fetched) {
            Task::Changes changes;
            changes.childCount = fetched;
            *parent = parent->copyWith(changes);
        }
    }
    m_loading.remove(taskId);
    Q_EMIT changed();
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return children;
}
