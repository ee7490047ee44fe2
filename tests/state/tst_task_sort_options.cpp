#include "support/test_clock.h"
#include "support/test_registry.h"

#include "state/office/task_sort_options.h"

#include <QDateTime>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace {

Timestamp taskSortLocal(const QDate& day, int hour = 0, int minute = 0)
{
    return Timestamp::fromQDateTime(QDateTime(day, QTime(hour, minute), Qt::LocalTime));
}

Task taskSortTask(const QString& id, const QString& status, const QString& priority,
                  std::optional<Timestamp> due, std::optional<QString> assignee = {},
                  QStringList effectiveTags = {})
{
    Task::Fields fields;
    fields.id = id;
    fields.title = id;
    fields.status = status;
    fields.priority = priority;
    fields.dueDate = due;
    fields.assignedTo = assignee;
    fields.effectiveTags = effectiveTags;
    return Task(fields);
}

// Six tasks placed around `today`: one due yesterday (completed, lower case), one due later today
// ("DONE"), one at the midnight that starts the coming Sunday, one undated, one early next week
// and one at today's midnight.
QList<Task> taskSortFixture(const QDate& today)
{
    const QDate weekEnd = today.addDays(7 - today.dayOfWeek());
    return {
        taskSortTask(u"past-completed"_s, u"completed"_s, u"high"_s,
                     taskSortLocal(today.addDays(-1), 9), u"u1"_s, {u"design"_s}),
        taskSortTask(u"done-today"_s, u"DONE"_s, u"URGENT"_s, taskSortLocal(today, 15), {},
                     {u"q3"_s}),
        taskSortTask(u"week-end"_s, u"PENDING"_s, u"LOW"_s, taskSortLocal(weekEnd), u"u2"_s),
        taskSortTask(u"undated"_s, u"BLOCKED"_s, u"MEDIUM"_s, std::nullopt, u"u1"_s),
        taskSortTask(u"next-week"_s, u"IN_PROGRESS"_s, u"NORMAL"_s,
                     taskSortLocal(weekEnd.addDays(1), 9), {}, {u"Design"_s}),
        taskSortTask(u"midnight"_s, u"PENDING"_s, u"other"_s, taskSortLocal(today)),
    };
}

QStringList taskSortIds(const QList<Task>& tasks)
{
    QStringList ids;
    for (const Task& task : tasks) {
        ids.append(task.id());
    }
    return ids;
}

QSet<QString> taskSortSet(const QStringList& values)
{
    return QSet<QString>(values.cbegin(), values.cend());
}

const QDate kMonday(2024, 3, 4);
const QDate kSunday(2024, 3, 10);

} // namespace

class TestTaskSortOptions final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void filtersCombineAndKeepInputOrder_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QStringList>("priorities");
        QTest::addColumn<QString>("assignee");
        QTest::addColumn<int>("due");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QStringList>("kept");
        const QStringList none;
        const QStringList all = taskSortIds(taskSortFixture(kMonday));
        const int kAll = int(TaskDueDateFilter::all);
        QTest::newRow("empty filter keeps all")
            << kMonday << none << none << "" << kAll << none << all;
        QTest::newRow("COMPLETED keeps completed, not DONE")
            << kMonday << QStringList{u"COMPLETED"_s} << none << "" << kAll << none
            << QStringList{u"past-completed"_s};
        QTest::newRow("statuses are one of")
            << kMonday << QStringList{u"PENDING"_s, u"BLOCKED"_s} << none << "" << kAll << none
            << QStringList{u"week-end"_s, u"undated"_s, u"midnight"_s};
        QTest::newRow("HIGH upper-cases the task, URGENT is no HIGH")
            << kMonday << none << QStringList{u"HIGH"_s} << "" << kAll << none
            << QStringList{u"past-completed"_s};
        QTest::newRow("assignee drops the unassigned")
            << kMonday << none << none << "u1" << kAll << none
            << QStringList{u"past-completed"_s, u"undated"_s};
        QTest::newRow("an inherited tag matches, case-sensitive")
            << kMonday << none << none << "" << kAll << QStringList{u"design"_s}
            << QStringList{u"past-completed"_s};
        QTest::newRow("overdue keeps a past completed task")
            << kMonday << none << none << "" << int(TaskDueDateFilter::overdue) << none
            << QStringList{u"past-completed"_s};
        QTest::newRow("today") << kMonday << none << none << "" << int(TaskDueDateFilter::today)
                               << none << QStringList{u"done-today"_s, u"midnight"_s};
        QTest::newRow("this week on a Monday")
            << kMonday << none << none << "" << int(TaskDueDateFilter::thisWeek) << none
            << QStringList{u"done-today"_s, u"week-end"_s, u"midnight"_s};
        QTest::newRow("this week on a Sunday ends at its midnight")
            << kSunday << none << none << "" << int(TaskDueDateFilter::thisWeek) << none
            << QStringList{u"week-end"_s, u"midnight"_s};
        QTest::newRow("upcoming counts today, never undated")
            << kMonday << none << none << "" << int(TaskDueDateFilter::upcoming) << none
            << QStringList{u"done-today"_s, u"week-end"_s, u"next-week"_s, u"midnight"_s};
        QTest::newRow("criteria join by AND") << kMonday << QStringList{u"PENDING"_s, u"BLOCKED"_s}
                                              << none << "" << int(TaskDueDateFilter::upcoming)
                                              << none << QStringList{u"week-end"_s, u"midnight"_s};
    }
    void filtersCombineAndKeepInputOrder()
    {
        QFETCH(QDate, today);
        QFETCH(QStringList, statuses);
        QFETCH(QStringList, priorities);
        QFETCH(QString, assignee);
        QFETCH(int, due);
        QFETCH(QStringList, tags);
        QFETCH(QStringList, kept);
        const TestClock clock(taskSortLocal(today, 10).toMicrosSinceEpoch());
        const QList<Task> tasks = taskSortFixture(today);
        TaskFilters::Changes changes;
        changes.statuses = taskSortSet(statuses);
        changes.priorities = taskSortSet(priorities);
        if (!assignee.isEmpty()) {
            changes.assigneeId = assignee;
        }
        changes.dueDateFilter = TaskDueDateFilter(due);
        changes.tags = taskSortSet(tags);
        const TaskFilters filters = TaskFilters::empty().copyWith(changes);
        QCOMPARE(filters.hasActiveFilters(), kept.size() != tasks.size());
        QCOMPARE(taskSortIds(filterTasks(tasks, filters)), kept);
        QCOMPARE(taskSortIds(tasks), taskSortIds(taskSortFixture(today)));
    }

    void copyWithKeepsAndClears()
    {
        const TaskFilters chosen = TaskFilters::empty().copyWith({.assigneeId = u"u1"_s});
        QCOMPARE(chosen.assigneeId(), std::optional<QString>(u"u1"_s));
        QCOMPARE(chosen.copyWith({}).assigneeId(), std::optional<QString>(u"u1"_s));
        QVERIFY(!chosen.copyWith({.assigneeId = u"u2"_s, .clearAssignee = true}).assigneeId());
        QVERIFY(!TaskFilters::empty().hasActiveFilters());
        QVERIFY(TaskFilters::empty().copyWith({.tags = QSet<QString>{u"a"_s}}).hasActiveFilters());
    }

    void sortOrders_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("due date, undated last")
            << int(TaskSortOption::dueDate) << true
            << QStringList{u"past-completed"_s, u"midnight"_s,  u"done-today"_s,
                           u"week-end"_s,       u"next-week"_s, u"undated"_s};
        QTest::newRow("due date descending, undated first")
            << int(TaskSortOption::dueDate) << false
            << QStringList{u"undated"_s,    u"next-week"_s, u"week-end"_s,
                           u"done-today"_s, u"midnight"_s,  u"past-completed"_s};
        QTest::newRow("priority heaviest first")
            << int(TaskSortOption::priority) << true
            << QStringList{u"past-completed"_s, u"done-today"_s, u"undated"_s,
                           u"next-week"_s,      u"week-end"_s,   u"midnight"_s};
        QTest::newRow("priority descending lightest first")
            << int(TaskSortOption::priority) << false
            << QStringList{u"midnight"_s,  u"week-end"_s,       u"undated"_s,
                           u"next-week"_s, u"past-completed"_s, u"done-today"_s};
        QTest::newRow("titles without case")
            << int(TaskSortOption::alphabetical) << true
            << QStringList{u"done-today"_s,     u"midnight"_s, u"next-week"_s,
                           u"past-completed"_s, u"undated"_s,  u"week-end"_s};
    }
    void sortOrders()
    {
        QFETCH(int, option);
        QFETCH(bool, ascending);
        QFETCH(QStringList, order);
        const TestClock clock(taskSortLocal(kMonday, 10).toMicrosSinceEpoch());
        const QList<Task> tasks = taskSortFixture(kMonday);
        const QStringList before = taskSortIds(tasks);
        QCOMPARE(taskSortIds(sortTasks(tasks, TaskSortOption(option), ascending)), order);
        QCOMPARE(taskSortIds(tasks), before);
    }

    void groupsByStatus_data()
    {
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QStringList>("groups");
        QTest::newRow("empty") << QStringList{} << QStringList{};
        QTest::newRow("any case of blocked is Stuck")
            << QStringList{u"blocked"_s, u"Blocked"_s, u"BLOCKED"_s} << QStringList{u"Stuck:3"_s};
        QTest::newRow("DONE, ARCHIVED and blank are not started")
            << QStringList{u"DONE"_s, u"ARCHIVED"_s, u""_s, u"PENDING"_s}
            << QStringList{u"Not started:4"_s};
        QTest::newRow("fixed order whatever the input")
            << QStringList{u"CANCELLED"_s, u"COMPLETED"_s, u"PENDING"_s, u"in_progress"_s,
                           u"BLOCKED"_s}
            << QStringList{u"Stuck:1"_s, u"Working on it:1"_s, u"Not started:1"_s, u"Done:1"_s,
                           u"Cancelled:1"_s};
    }
    void groupsByStatus()
    {
        QFETCH(QStringList, statuses);
        QFETCH(QStringList, groups);
        QList<Task> tasks;
        for (const QString& status : statuses) {
            tasks.append(taskSortTask(u"t"_s + QString::number(tasks.size()), status, u""_s, {}));
        }
        QStringList seen;
        for (const TaskGroup& group : groupTasksByStatus(tasks)) {
            seen.append(group.title + u':' + QString::number(group.tasks.size()));
            QCOMPARE(group.completed, group.title == u"Done"_s);
            QCOMPARE(group.blocked, group.title == u"Stuck"_s);
            QCOMPARE(group.cancelled, group.title == u"Cancelled"_s);
        }
        QCOMPARE(seen, groups);
    }

    void groupKeepsDueDateOrderWithin()
    {
        const TestClock clock(taskSortLocal(kMonday, 10).toMicrosSinceEpoch());
        const QList<Task> tasks{
            taskSortTask(u"none"_s, u"PENDING"_s, u""_s, {}),
            taskSortTask(u"next week"_s, u"PENDING"_s, u""_s, taskSortLocal(kMonday.addDays(7))),
            taskSortTask(u"tomorrow"_s, u"pending"_s, u""_s, taskSortLocal(kMonday.addDays(1))),
        };
        const QList<TaskGroup> groups = groupTasksByStatus(tasks);
        QCOMPARE(groups.size(), 1);
        QCOMPARE(taskSortIds(groups.first().tasks),
                 (QStringList{u"tomorrow"_s, u"next week"_s, u"none"_s}));
    }

    void boardColumns_data()
    {
        QTest::addColumn<int>("dimension");
        QTest::addColumn<QList<QStringList>>("tagsOrNames");
        QTest::addColumn<QStringList>("columns");
        const QStringList untagged;
        QTest::newRow("tags largest first, then by text, Untagged last")
            << int(KanbanDimension::byTag)
            << QList<QStringList>{{u"b"_s}, {u"b"_s}, {u"b"_s, u"a"_s}, {u"a"_s},
                                  {u"a"_s}, {u"c"_s}, {u"c"_s},         {u"c"_s},
                                  {u"c"_s}, {u"c"_s}, untagged}
            << QStringList{u"c:5"_s, u"a:3"_s, u"b:3"_s, u"Untagged:1"_s};
        QTest::newRow("tag order is case-sensitive")
            << int(KanbanDimension::byTag) << QList<QStringList>{{u"b"_s}, {u"B"_s}}
            << QStringList{u"B:1"_s, u"b:1"_s};
        QTest::newRow("assignee by name, blank name gives the id, none Unassigned")
            << int(KanbanDimension::byAssignee)
            << QList<QStringList>{{u"Ann"_s, u"u1"_s},
                                  {u"   "_s, u"u2"_s},
                                  {u""_s, u""_s},
                                  {u"Ann"_s, u"u9"_s}}
            << QStringList{u"Ann:2"_s, u"u2:1"_s, u"Unassigned:1"_s};
        QTest::newRow("five status columns, DONE in none")
            << int(KanbanDimension::byStatus)
            << QList<QStringList>{{u"DONE"_s}, {u"completed"_s}, {u"BLOCKED"_s}}
            << QStringList{u"Not started:0"_s, u"Working on it:0"_s, u"Stuck:1"_s, u"Done:1"_s,
                           u"Cancelled:0"_s};
    }
    void boardColumns()
    {
        QFETCH(int, dimension);
        QFETCH(QList<QStringList>, tagsOrNames);
        QFETCH(QStringList, columns);
        QList<Task> tasks;
        for (const QStringList& values : tagsOrNames) {
            Task::Fields fields;
            fields.id = u"t"_s + QString::number(tasks.size());
            if (KanbanDimension(dimension) == KanbanDimension::byTag) {
                fields.effectiveTags = values;
            } else if (KanbanDimension(dimension) == KanbanDimension::byAssignee) {
                fields.assignedToName = values.value(0);
                fields.assignedTo = values.value(1);
            } else {
                fields.status = values.value(0);
            }
            tasks.append(Task(fields));
        }
        QStringList seen;
        for (const BoardColumn& column : ::boardColumns(tasks, KanbanDimension(dimension))) {
            seen.append(column.title + u':' + QString::number(column.tasks.size()));
            QCOMPARE(column.tone.has_value(),
                     KanbanDimension(dimension) == KanbanDimension::byStatus);
        }
        QCOMPARE(seen, columns);
    }

    void storedDimensionsAndLabels()
    {
        QCOMPARE(kanbanDimensionFromStored(u"assignee"_s), KanbanDimension::byAssignee);
        QCOMPARE(kanbanDimensionFromStored(u"tag"_s), KanbanDimension::byTag);
        QVERIFY(!kanbanDimensionFromStored(u"owner"_s));
        QCOMPARE(enumText(KanbanDimension::byTag), u"KanbanDimension.byTag"_s);
    }

    void tagsAndSummary()
    {
        const QList<Task> tasks{
            taskSortTask(u"1"_s, u"PENDING"_s, u""_s, {}, {}, {u"b"_s, u"z"_s}),
            taskSortTask(u"2"_s, u"PENDING"_s, u""_s, {}, {}, {u"z"_s, u"a"_s}),
            taskSortTask(u"3"_s, u"PENDING"_s, u""_s, {}, {}, {u"z"_s}),
        };
        QCOMPARE(availableTaskTags(tasks), (QStringList{u"z"_s, u"a"_s, u"b"_s}));
        const TaskFilters filters =
            TaskFilters::empty().copyWith({.statuses = QSet<QString>{u"PENDING"_s, u"BLOCKED"_s},
                                           .dueDateFilter = TaskDueDateFilter::today});
        QCOMPARE(taskFilterSummary(filters), u"Status: 2 · Today"_s);
        QCOMPARE(taskFilterSummary(TaskFilters::empty().copyWith({.tags = QSet<QString>{u"a"_s}})),
                 QString());
    }

    void snapshotNamesTheShownTasks()
    {
        const QList<Task> tasks{
            taskSortTask(u"1"_s, u"PENDING"_s, u""_s, {}),
            taskSortTask(u"2"_s, u"BLOCKED"_s, u""_s, {}),
            taskSortTask(u"3"_s, u"pending"_s, u""_s, {}),
        };
        const ScreenSnapshot shown = tasksScreenSnapshot(tasks);
        QCOMPARE(shown.source(), u"tasks.list"_s);
        QCOMPARE(shown.modules().first().moduleId(), u"tasks.list"_s);
        QCOMPARE(shown.modules().first().summary(),
                 std::optional<QString>(u"2 Not started, 1 Stuck"_s));
        QCOMPARE(shown.modules().first().envelope().json()["tasks"].size(), std::size_t(3));
        const ScreenSnapshot none = tasksScreenSnapshot({});
        QCOMPARE(none.modules().first().moduleId(), u"tasks.empty"_s);
        QCOMPARE(none.modules().first().summary(), std::optional<QString>(u"No tasks yet."_s));
    }

    void treeStopsAtALoop()
    {
        // A's children are B, B's child is A again.
        const Task a = taskSortTask(u"A"_s, u"PENDING"_s, u""_s, {});
        const Task b = taskSortTask(u"B"_s, u"PENDING"_s, u""_s, {});
        const Task c = taskSortTask(u"C"_s, u"PENDING"_s, u""_s, {});
        const QHash<QString, QList<Task>> children{{u"A"_s, {b}}, {u"B"_s, {a}}};
        TaskTreeLookup lookup{
            [](const QString&) { return std::optional<Task>(); },
            [](const QString& id) { return id != u"C"_s; },
            [&](const QString& id) {
                return children.contains(id) ? std::optional(children.value(id)) : std::nullopt;
            },
            [](const QString& id) { return id == u"C"_s; },
        };
        QStringList rows;
        for (const TaskTreeRow& row : flattenTaskTree({a, c}, lookup)) {
            rows.append((row.placeholder ? u"…"_s : row.task->id()) + QString::number(row.depth));
        }
        QCOMPARE(rows, (QStringList{u"A0"_s, u"B1"_s, u"C0"_s}));
    }
};

KELD_TEST(TestTaskSortOptions);
#include "tst_task_sort_options.moc"
