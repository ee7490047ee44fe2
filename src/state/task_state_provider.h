#pragma once

#include "models/task.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <qcorotask.h>

#include <optional>

// The tree state of one tasks page: the newest copy of every task seen, which tasks are
// expanded, the children fetched per task and which tasks are fetching theirs. Children are
// fetched the first time a task is expanded and kept; collapsing keeps them. Emits changed()
// after every change. UI thread only; lives as long as its page.
class TaskStateProvider final : public QObject {
    Q_OBJECT
public:
    explicit TaskStateProvider(QObject* parent = nullptr);

    // Stores each task under its id; a later copy replaces an earlier one.
    void cacheTasks(const QList<Task>& tasks);
    // Stores the task and each of its child tasks.
    void cacheTask(const Task& task);
    // Forgets everything: every task collapsed, nothing cached.
    void reset();

    [[nodiscard]] bool isLoadingChildren(const QString& taskId) const;
    // None when never fetched, distinct from a task without children.
    [[nodiscard]] std::optional<QList<Task>> getCachedChildren(const QString& taskId) const;
    [[nodiscard]] bool isExpanded(const QString& taskId) const;
    [[nodiscard]] std::optional<Task> getCachedTask(const QString& taskId) const;

    // Collapses an expanded task; expands another one, fetching its children when they were
    // never fetched. A failed fetch is logged, leaves the task expanded without children and is
    // tried again on the next expansion.
    QCoro::Task<void> toggleExpanded(QString taskId);
    // Fetches the children (GET "/tasks?parentTaskId=<id>") and caches them and each child; a
    // cached parent whose child count differs takes the number fetched. While a fetch for the
    // task runs, answers the cached children (or none) at once without a second request. A
    // failure reaches the caller and caches nothing.
    QCoro::Task<QList<Task>> loadChildren(QString taskId);

Q_SIGNALS:
    void changed();

private:
    QHash<QString, Task> m_tasks;
    QSet<QString> m_expanded;
    QHash<QString, QList<Task>> m_children;
    QSet<QString> m_loading;
};
