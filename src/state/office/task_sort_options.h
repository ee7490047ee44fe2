#pragma once

#include "models/screen_snapshot.h"
#include "models/task.h"
#include "utils/task_visuals.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The vocabulary the task screens share (the board, the list tree, the filter sheet and the
// tasks page) and the pure operations on a list of tasks: filtering, sorting, grouping by status
// and arranging the board's columns. Nothing here changes its input, stores or fetches anything.

// The board's columns: by status, by tag or by assignee, in the order the switcher offers them.
enum class KanbanDimension { byStatus, byTag, byAssignee };
// "By status", "By tag", "By assignee".
[[nodiscard]] QString kanbanDimensionLabel(KanbanDimension dimension);
// The stored preference text: "status", "tag", "assignee".
[[nodiscard]] QString kanbanDimensionStored(KanbanDimension dimension);
// Exactly one of the stored texts, else nothing.
[[nodiscard]] std::optional<KanbanDimension> kanbanDimensionFromStored(const QString& text);

enum class TaskSortOption { dueDate, priority, createdAt, alphabetical };
// "Due Date", "Priority", "Created", "A-Z".
[[nodiscard]] QString taskSortOptionLabel(TaskSortOption option);

enum class TaskDueDateFilter { all, overdue, today, thisWeek, upcoming };
// "All", "Overdue", "Today", "This Week", "Upcoming".
[[nodiscard]] QString taskDueDateFilterLabel(TaskDueDateFilter filter);

// "KanbanDimension.byTag" and the like, for diagnostics.
[[nodiscard]] QString enumText(KanbanDimension value);
[[nodiscard]] QString enumText(TaskSortOption value);
[[nodiscard]] QString enumText(TaskDueDateFilter value);

// The filter of the tasks page. Statuses and priorities hold upper-case texts; a task passes when
// it meets every criterion that is set, and one member of each set.
class TaskFilters final {
public:
    struct Fields {
        QSet<QString> statuses = {};
        QSet<QString> priorities = {};
        std::optional<QString> assigneeId = {};
        TaskDueDateFilter dueDateFilter = TaskDueDateFilter::all;
        QSet<QString> tags = {};
    };
    // For copyWith: a field left absent keeps its value; clearAssignee wins over assigneeId.
    struct Changes {
        std::optional<QSet<QString>> statuses = {};
        std::optional<QSet<QString>> priorities = {};
        std::optional<QString> assigneeId = {};
        bool clearAssignee = false;
        std::optional<TaskDueDateFilter> dueDateFilter = {};
        std::optional<QSet<QString>> tags = {};
    };

    TaskFilters() = default;
    explicit TaskFilters(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // The one empty value: nothing filtered.
    [[nodiscard]] static const TaskFilters& empty();

    [[nodiscard]] TaskFilters copyWith(const Changes& changes) const;
    [[nodiscard]] bool hasActiveFilters() const;

    [[nodiscard]] const QSet<QString>& statuses() const { return m_f.statuses; }
    [[nodiscard]] const QSet<QString>& priorities() const { return m_f.priorities; }
    [[nodiscard]] const std::optional<QString>& assigneeId() const { return m_f.assigneeId; }
    [[nodiscard]] TaskDueDateFilter dueDateFilter() const { return m_f.dueDateFilter; }
    [[nodiscard]] const QSet<QString>& tags() const { return m_f.tags; }

    [[nodiscard]] bool operator==(const TaskFilters& other) const;

private:
    Fields m_f;
};

// The tasks that pass `filters`, in their input order. The due-date windows start at today's
// local midnight (Clock); "This Week" ends at the midnight starting the coming Sunday (today's on
// a Sunday). A task without a due date passes only `all`.
[[nodiscard]] QList<Task> filterTasks(const QList<Task>& tasks, const TaskFilters& filters);
// A sorted copy. Descending negates the whole comparison, so undated tasks then come first; by
// priority the heaviest ("HIGH"/"URGENT", "MEDIUM"/"NORMAL", "LOW", any other) comes first
// ascending. Ties keep their input order.
[[nodiscard]] QList<Task> sortTasks(const QList<Task>& tasks, TaskSortOption option,
                                    bool ascending);

// One status section of the task list.
struct TaskGroup {
    QString title;
    QList<Task> tasks;
    bool completed = false;
    bool blocked = false;
    bool cancelled = false;
};
// The non-empty sections in the order "Stuck", "Working on it", "Not started", "Done",
// "Cancelled", each by due date ascending. A status other than BLOCKED, IN_PROGRESS, COMPLETED
// and CANCELLED (any case) counts as not started, "DONE" and "" included.
[[nodiscard]] QList<TaskGroup> groupTasksByStatus(const QList<Task>& tasks);

// One column of the board; tone only for the status columns.
struct BoardColumn {
    QString title;
    std::optional<TaskStatusTone> tone;
    QList<Task> tasks;
};
// By status: the five columns PENDING, IN_PROGRESS, BLOCKED, COMPLETED, CANCELLED, empty ones
// too, a task of any other status in none. By tag (each effective tag) or assignee (the name when
// not blank, else the id when not blank): largest column first, then by title, case-sensitive;
// "Untagged" or "Unassigned" last when it holds a task. Tasks keep their input order.
[[nodiscard]] QList<BoardColumn> boardColumns(const QList<Task>& tasks, KanbanDimension dimension);

// Every effective tag of `tasks` once: the most used first, equal counts by text.
[[nodiscard]] QStringList availableTaskTags(const QList<Task>& tasks);
// "Status: 2 · Today": the counts of chosen statuses and priorities, "Assignee: 1" and the
// due-date label, those that are set, joined by " · ". Tags add nothing.
[[nodiscard]] QString taskFilterSummary(const TaskFilters& filters);
// The page's snapshot for the assistant: "tasks.list" with the tasks shown, or the "tasks.empty"
// module when none is shown.
[[nodiscard]] ScreenSnapshot tasksScreenSnapshot(const QList<Task>& processed);

// One line of the task list tree: a task at a depth, or the placeholder of children loading.
struct TaskTreeRow {
    std::optional<Task> task;
    int depth = 0;
    bool placeholder = false;
};
// What the tree walk reads of the task-tree state.
struct TaskTreeLookup {
    std::function<std::optional<Task>(const QString& id)> cachedTask;
    std::function<bool(const QString& id)> isExpanded;
    std::function<std::optional<QList<Task>>(const QString& id)> cachedChildren;
    std::function<bool(const QString& id)> isLoadingChildren;
};
// The rows of `tasks`, depth first: each task as its newest cached copy; below an expanded one
// its loaded children one level deeper, or one placeholder while they load. A task that is
// already among its own ancestors is not walked again, so a loop in the data ends there.
[[nodiscard]] QList<TaskTreeRow> flattenTaskTree(const QList<Task>& tasks,
                                                 const TaskTreeLookup& lookup);
