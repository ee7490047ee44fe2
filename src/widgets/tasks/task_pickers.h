#pragma once

#include "models/task.h"
#include "models/user.h"
#include "state/office/task_field_edits.h"
#include "theme/ui/elegant_popup_menu.h"

#include <QList>
#include <QString>

#include <qcorotask.h>

#include <optional>

class QWidget;

// The four small interactions that change one field of a task from wherever it is shown. Each
// shows one control, sends its one change through the screen's TaskFieldEdits (see
// provideTaskFieldEdits; a change without a call fails), reports a failure with an error
// toast and completes with the updated task, or with nothing when nothing changed (a dismissed
// control, the current value chosen again, a failure). The caller replaces its copy of the task
// with a returned one. When the screen that opened a picker (`context`) is gone or hidden after
// any awaited step, the picker stops without toasts and completes with nothing. They never throw.

// The status menu (220 wide, under `anchor`, aligned to its start edge): "Not started",
// "Working on it", "Stuck" and "Done", the current status checked. A menu closed without a
// choice, or one that cannot be shown (the anchor not shown), completes with nothing.
[[nodiscard]] QCoro::Task<std::optional<Task>> pickTaskStatus(QWidget* anchor, QWidget* context,
                                                              Task task);
// The date dialog from a year ago to five years ahead, at the task's due date (else today), with
// "Clear due date" when the task has one. A picked day is sent as 12:00 UTC of that day.
[[nodiscard]] QCoro::Task<std::optional<Task>> pickTaskDueDate(QWidget* context, Task task);
[[nodiscard]] QCoro::Task<std::optional<Task>> pickTaskDueDate(QWidget* context, Task task,
                                                               TaskFieldEdits edits);
// Needs the "task_management" permission in a team workspace. The sheet lists "Unassigned" and
// `members` (the workspace's members, in order); choosing the current assignee sends nothing.
[[nodiscard]] QCoro::Task<std::optional<Task>> pickTaskAssignee(QWidget* context, Task task,
                                                                QList<User> members);
// Loads all the user's tasks, offers those the task may wait on (DependencyPickerSheet) and adds
// the chosen one as a dependency; completes with the waiting task reloaded.
[[nodiscard]] QCoro::Task<std::optional<Task>> pickTaskDependency(QWidget* context, Task task);
[[nodiscard]] QCoro::Task<std::optional<Task>> pickTaskDependency(QWidget* context, Task task,
                                                                  TaskFieldEdits edits);

// Gives the pickers opened inside `screen` (or a widget in it) their calls, replacing any given
// before; the overloads taking `edits` use those instead.
void provideTaskFieldEdits(QWidget* screen, TaskFieldEdits edits);

// The rows of the status menu for a task whose status is `currentStatus` (any case).
[[nodiscard]] QList<ElegantPopupItem> taskStatusMenuItems(const QString& currentStatus);
// The tasks `task` may wait on, in the order of `all`: every task but itself, its direct child
// tasks and the tasks it already waits on.
[[nodiscard]] QList<Task> taskDependencyCandidates(const Task& task, const QList<Task>& all);
