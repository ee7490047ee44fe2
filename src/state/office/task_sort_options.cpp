#include "state/office/task_sort_options.h"

#include "utils/timestamp.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMap>

#include <nlohmann/json.hpp>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

QString kanbanDimensionLabel(KanbanDimension dimension)
{
    switch (dimension) {
    case KanbanDimension::byStatus:
        return u"By status"_s;
    case KanbanDimension::byTag:
        return u"By tag"_s;
    case KanbanDimension::byAssignee:
        return u"By assignee"_s;
    }
    return {};
}

QString kanbanDimensionStored(KanbanDimension dimension)
{
    switch (dimension) {
    case KanbanDimension::byStatus:
        return u"status"_s;
    case KanbanDimension::byTag:
        return u"tag"_s;
    case KanbanDimension::byAssignee:
        return u"assignee"_s;
    }
    return {};
}

std::optional<KanbanDimension> kanbanDimensionFromStored(const QString& text)
{
    for (const KanbanDimension value :
         {KanbanDimension::byStatus, KanbanDimension::byTag, KanbanDimension::byAssignee}) {
        if (kanbanDimensionStored(value) == text) {
            return value;
        }
    }
    return std::nullopt;
}

QString taskSortOptionLabel(TaskSortOption option)
{
    switch (option) {
    case TaskSortOption::dueDate:
        return u"Due Date"_s;
    case TaskSortOption::priority:
        return u"Priority"_s;
    case TaskSortOption::createdAt:
        return u"Created"_s;
    case TaskSortOption::alphabetical:
        return u"A-Z"_s;
    }
    return {};
}

QString taskDueDateFilterLabel(TaskDueDateFilter filter)
{
    switch (filter) {
    case TaskDueDateFilter::all:
        return u"All"_s;
    case TaskDueDateFilter::overdue:
        return u"Overdue"_s;
    case TaskDueDateFilter::today:
        return u"Today"_s;
    case TaskDueDateFilter::thisWeek:
        return u"This Week"_s;
    case TaskDueDateFilter::upcoming:
        return u"Upcoming"_s;
    }
    return {};
}

QString enumText(KanbanDimension value)
{
    static const char* const kNames[] = {"byStatus", "byTag", "byAssignee"};
    return u"KanbanDimension."_s + QLatin1String(kNames[static_cast<int>(value)]);
}

QString enumText(TaskSortOption value)
{
    static const char* const kNames[] = {"dueDate", "priority", "createdAt", "alphabetical"};
    return u"TaskSortOption."_s + QLatin1String(kNames[static_cast<int>(value)]);
}

QString enumText(TaskDueDateFilter value)
{
    static const char* const kNames[] = {"all", "overdue", "today", "thisWeek", "upcoming"};
    return u"TaskDueDateFilter."_s + QLatin1String(kNames[static_cast<int>(value)]);
}

const TaskFilters& TaskFilters::empty()
{
    static const TaskFilters kEmpty;
    return kEmpty;
}

TaskFilters TaskFilters::copyWith(const Changes& changes) const
{
    Fields fields = m_f;
    if (changes.statuses) {
        fields.statuses = *changes.statuses;
    }
    if (changes.priorities) {
        fields.priorities = *changes.priorities;
    }
    if (changes.assigneeId) {
        fields.assigneeId = changes.assigneeId;
    }
    if (changes.clearAssignee) {
        fields.assigneeId.reset();
    }
    if (changes.dueDateFilter) {
        fields.dueDateFilter = *changes.dueDateFilter;
    }
    if (changes.tags) {
        fields.tags = *changes.tags;
    }
    return TaskFilters(std::move(fields));
}

bool TaskFilters::hasActiveFilters() const
{
    return !m_f.statuses.isEmpty() || !m_f.priorities.isEmpty() || !m_f.tags.isEmpty() ||
           m_f.assigneeId.has_value() || m_f.dueDateFilter != TaskDueDateFilter::all;
}

bool TaskFilters::operator==(const TaskFilters& other) const
{
    return m_f.statuses == other.m_f.statuses && m_f.priorities == other.m_f.priorities &&
           m_f.assigneeId == other.m_f.assigneeId && m_f.dueDateFilter == other.m_f.dueDateFilter &&
           m_f.tags == other.m_f.tags;
}

namespace {

// The calendar day of a time as it was read: its UTC day for a UTC time, else the local one.
QDate taskSortOwnDay(const Timestamp& time)
{
    const QDateTime held = time.toQDateTime();
    return (time.isUtc() ? held.toUTC() : held.toLocalTime()).date();
}

qint64 taskSortLocalMidnightMillis(const QDate& day)
{
    return day.startOfDay().toMSecsSinceEpoch();
}

bool taskSortPassesDueDate(const Task& task, TaskDueDateFilter filter, const QDate& today)
{
    if (filter == TaskDueDateFilter::all) {
        return true;
    }
    if (!task.dueDate()) {
        return false;
    }
    const qint64 due = task.dueDate()->toMillisSinceEpoch();
    const qint64 todayStart = taskSortLocalMidnightMillis(today);
    switch (filter) {
    case TaskDueDateFilter::all:
        return true;
    case TaskDueDateFilter::overdue:
        return due < todayStart;
    case TaskDueDateFilter::today:
        return taskSortOwnDay(*task.dueDate()) == today;
    case TaskDueDateFilter::thisWeek: {
        const QDate weekEnd = today.addDays(7 - today.dayOfWeek());
        return due >= todayStart && due <= taskSortLocalMidnightMillis(weekEnd);
    }
    case TaskDueDateFilter::upcoming:
        return due >= todayStart;
    }
    return false;
}

int taskPriorityWeight(const QString& priority)
{
    const QString upper = priority.toUpper();
    if (upper == "HIGH"_L1 || upper == "URGENT"_L1) {
        return 3;
    }
    if (upper == "MEDIUM"_L1 || upper == "NORMAL"_L1) {
        return 2;
    }
    if (upper == "LOW"_L1) {
        return 1;
    }
    return 0;
}

template <typename T> int taskSortThreeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int taskSortCompare(const Task& a, const Task& b, TaskSortOption option)
{
    switch (option) {
    case TaskSortOption::dueDate:
        if (!a.dueDate() && !b.dueDate()) {
            return 0;
        }
        if (!a.dueDate()) {
            return 1;
        }
        if (!b.dueDate()) {
            return -1;
        }
        return taskSortThreeWay(a.dueDate()->toMicrosSinceEpoch(),
                                b.dueDate()->toMicrosSinceEpoch());
    case TaskSortOption::priority:
        return taskSortThreeWay(taskPriorityWeight(b.priority()), taskPriorityWeight(a.priority()));
    case TaskSortOption::createdAt:
        return taskSortThreeWay(a.createdAt().toMicrosSinceEpoch(),
                                b.createdAt().toMicrosSinceEpoch());
    case TaskSortOption::alphabetical:
        return taskSortThreeWay(a.title().toLower(), b.title().toLower());
    }
    return 0;
}

} // namespace

QList<Task> filterTasks(const QList<Task>& tasks, const TaskFilters& filters)
{
    const QDate today = Timestamp::now().toQDateTime().toLocalTime().date();
    QList<Task> kept;
    for (const Task& task : tasks) {
        if (!filters.statuses().isEmpty() &&
            !filters.statuses().contains(task.status().toUpper())) {
            continue;
        }
        if (!filters.priorities().isEmpty() &&
            !filters.priorities().contains(task.priority().toUpper())) {
            continue;
        }
        if (filters.assigneeId() && task.assignedTo() != filters.assigneeId()) {
            continue;
        }
        if (!filters.tags().isEmpty()) {
            const QStringList& own = task.effectiveTags();
            const bool any = std::any_of(own.cbegin(), own.cend(), [&](const QString& tag) {
                return filters.tags().contains(tag);
            });
            if (!any) {
                continue;
            }
        }
        if (!taskSortPassesDueDate(task, filters.dueDateFilter(), today)) {
            continue;
        }
        kept.append(task);
    }
    return kept;
}

QList<Task> sortTasks(const QList<Task>& tasks, TaskSortOption option, bool ascending)
{
    QList<Task> sorted = tasks;
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Task& a, const Task& b) {
        const int order = taskSortCompare(a, b, option);
        return ascending ? order < 0 : -order < 0;
    });
    return sorted;
}

QList<TaskGroup> groupTasksByStatus(const QList<Task>& tasks)
{
    enum Bucket { blocked, inProgress, pending, completed, cancelled, count };
    QList<Task> buckets[count];
    for (const Task& task : tasks) {
        const QString status = task.status().toUpper();
        if (status == "BLOCKED"_L1) {
            buckets[blocked].append(task);
        } else if (status == "IN_PROGRESS"_L1) {
            buckets[inProgress].append(task);
        } else if (status == "COMPLETED"_L1) {
            buckets[completed].append(task);
        } else if (status == "CANCELLED"_L1) {
            buckets[cancelled].append(task);
        } else {
            buckets[pending].append(task);
        }
    }
    static const char* const kWords[] = {"BLOCKED", "IN_PROGRESS", "PENDING", "COMPLETED",
                                         "CANCELLED"};
    QList<TaskGroup> groups;
    for (int bucket = 0; bucket < count; ++bucket) {
        if (buckets[bucket].isEmpty()) {
            continue;
        }
        TaskGroup group;
        group.title = formatTaskStatus(QLatin1String(kWords[bucket]));
        group.tasks = sortTasks(buckets[bucket], TaskSortOption::dueDate, true);
        group.blocked = bucket == blocked;
        group.completed = bucket == completed;
        group.cancelled = bucket == cancelled;
        groups.append(std::move(group));
    }
    return groups;
}

namespace {

// Keyed columns largest first, then by key; the catch-all column last when it holds a task.
QList<BoardColumn> taskBoardKeyedColumns(const QList<Task>& tasks,
                                         const std::function<QStringList(const Task&)>& keysOf,
                                         const QString& catchAll)
{
    QMap<QString, QList<Task>> byKey;
    QList<Task> rest;
    for (const Task& task : tasks) {
        const QStringList keys = keysOf(task);
        if (keys.isEmpty()) {
            rest.append(task);
        }
        for (const QString& key : keys) {
            byKey[key].append(task);
        }
    }
    QList<BoardColumn> columns;
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
        columns.append(BoardColumn{it.key(), std::nullopt, it.value()});
    }
    // QMap walks keys in ascending order; a stable sort by size keeps that order among equals.
    std::stable_sort(
        columns.begin(), columns.end(),
        [](const BoardColumn& a, const BoardColumn& b) { return a.tasks.size() > b.tasks.size(); });
    if (!rest.isEmpty()) {
        columns.append(BoardColumn{catchAll, std::nullopt, rest});
    }
    return columns;
}

} // namespace

QList<BoardColumn> boardColumns(const QList<Task>& tasks, KanbanDimension dimension)
{
    switch (dimension) {
    case KanbanDimension::byStatus: {
        QList<BoardColumn> columns;
        QStringList statuses;
        for (const char* status : {"PENDING", "IN_PROGRESS", "BLOCKED", "COMPLETED", "CANCELLED"}) {
            const QString word = QLatin1String(status);
            statuses.append(word);
            columns.append(BoardColumn{formatTaskStatus(word), taskStatusTone(word), {}});
        }
        for (const Task& task : tasks) {
            const qsizetype at = statuses.indexOf(task.status().toUpper());
            if (at >= 0) {
                columns[at].tasks.append(task);
            }
        }
        return columns;
    }
    case KanbanDimension::byTag:
        return taskBoardKeyedColumns(
            tasks,
            [](const Task& task) {
                QStringList tags;
                for (const QString& tag : task.effectiveTags()) {
                    if (!tags.contains(tag)) {
                        tags.append(tag);
                    }
                }
                return tags;
            },
            u"Untagged"_s);
    case KanbanDimension::byAssignee:
        return taskBoardKeyedColumns(
            tasks,
            [](const Task& task) {
                if (task.assignedToName() && !task.assignedToName()->trimmed().isEmpty()) {
                    return QStringList{*task.assignedToName()};
                }
                if (task.assignedTo() && !task.assignedTo()->trimmed().isEmpty()) {
                    return QStringList{*task.assignedTo()};
                }
                return QStringList();
            },
            u"Unassigned"_s);
    }
    return {};
}

QStringList availableTaskTags(const QList<Task>& tasks)
{
    QMap<QString, int> counts;
    for (const Task& task : tasks) {
        for (const QString& tag : task.effectiveTags()) {
            ++counts[tag];
        }
    }
    QStringList tags = counts.keys();
    std::stable_sort(tags.begin(), tags.end(), [&](const QString& a, const QString& b) {
        return counts.value(a) > counts.value(b);
    });
    return tags;
}

QString taskFilterSummary(const TaskFilters& filters)
{
    QStringList parts;
    if (!filters.statuses().isEmpty()) {
        parts.append(u"Status: "_s + QString::number(filters.statuses().size()));
    }
    if (!filters.priorities().isEmpty()) {
        parts.append(u"Priority: "_s + QString::number(filters.priorities().size()));
    }
    if (filters.assigneeId()) {
        parts.append(u"Assignee: 1"_s);
    }
    if (filters.dueDateFilter() != TaskDueDateFilter::all) {
        parts.append(taskDueDateFilterLabel(filters.dueDateFilter()));
    }
    return parts.join(u" · "_s);
}

ScreenSnapshot tasksScreenSnapshot(const QList<Task>& processed)
{
    ScreenSnapshotModule module;
    if (processed.isEmpty()) {
        module = ScreenSnapshotModule({.moduleId = u"tasks.empty"_s,
                                       .title = u"Tasks"_s,
                                       .itemCount = 0,
                                       .summary = u"No tasks yet."_s,
                                       .envelope = JsonObject()});
    } else {
        QStringList labels;
        QHash<QString, int> counts;
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        for (const Task& task : processed) {
            const QString label = formatTaskStatus(task.status());
            if (!counts.contains(label)) {
                labels.append(label);
            }
            ++counts[label];
            nlohmann::ordered_json item = {{"id", task.id().toStdString()},
                                           {"title", task.title().toStdString()},
                                           {"status", task.status().toStdString()}};
            if (task.assignedToName()) {
                item["assignedTo"] = task.assignedToName()->toStdString();
            }
            if (task.dueDate()) {
                item["dueDate"] = task.dueDate()->toIso8601().toStdString();
            }
            items.push_back(std::move(item));
        }
        QStringList entries;
        for (const QString& label : std::as_const(labels)) {
            entries.append(QString::number(counts.value(label)) + u' ' + label);
        }
        module = ScreenSnapshotModule(
            {.moduleId = u"tasks.list"_s,
             .title = u"Tasks"_s,
             .itemCount = processed.size(),
             .summary = entries.join(u", "_s),
             .envelope = JsonObject(nlohmann::ordered_json{{"tasks", std::move(items)}})});
    }
    return ScreenSnapshot({.source = u"tasks.list"_s,
                           .capturedAt = Timestamp::nowUtc().toIso8601(),
                           .modules = {module}});
}

namespace {

void taskTreeWalk(const Task& given, int depth, const TaskTreeLookup& lookup, QSet<QString>& path,
                  QList<TaskTreeRow>& rows)
{
    const Task task = lookup.cachedTask(given.id()).value_or(given);
    if (path.contains(task.id())) {
        return;
    }
    rows.append(TaskTreeRow{task, depth, false});
    if (!lookup.isExpanded(task.id())) {
        return;
    }
    const std::optional<QList<Task>> children = lookup.cachedChildren(task.id());
    if (children) {
        path.insert(task.id());
        for (const Task& child : *children) {
            taskTreeWalk(child, depth + 1, lookup, path, rows);
        }
        path.remove(task.id());
    } else if (lookup.isLoadingChildren(task.id())) {
        rows.append(TaskTreeRow{std::nullopt, depth + 1, true});
    }
}

} // namespace

QList<TaskTreeRow> flattenTaskTree(const QList<Task>& tasks, const TaskTreeLookup& lookup)
{
    QList<TaskTreeRow> rows;
    QSet<QString> path;
    for (const Task& task : tasks) {
        taskTreeWalk(task, 0, lookup, path, rows);
    }
    return rows;
}
