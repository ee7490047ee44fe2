#pragma once

#include "models/task.h"
#include "utils/timestamp.h"

#include <QList>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <optional>

// The one-field changes of a task its pickers send, wherever the task is shown. Each completes
// with the task as the service gave it back, or with nothing when the service did not take the
// change (or the call was dropped). A call left empty sends nothing and completes with nothing.
struct TaskFieldEdits {
    std::function<QCoro::Task<std::optional<Task>>(QString taskId, QString status)> updateStatus;
    // None clears the due date.
    std::function<QCoro::Task<std::optional<Task>>(QString taskId, std::optional<Timestamp> due)>
        setDueDate;
    // The empty text clears the assignee.
    std::function<QCoro::Task<std::optional<Task>>(QString taskId, QString userId)> setAssignee;
    // All the user's tasks; none when the service gave none.
    std::function<QCoro::Task<std::optional<QList<Task>>>()> fetchAllTasks;
    // The waiting task reloaded after the change.
    std::function<QCoro::Task<std::optional<Task>>(QString taskId, QString dependsOnId)>
        addDependency;
};
