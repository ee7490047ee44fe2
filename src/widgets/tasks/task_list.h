#pragma once

#include "models/task.h"
#include "models/user.h"
#include "state/office/task_sort_options.h"
#include "widgets/tasks/task_card.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;
class TaskStateProvider;

// The list form of the tasks page: the tasks in status sections ("Stuck", "Working on it" and
// "Not started" open; "Done" and "Cancelled" folding, closed at first), each task a TaskCard,
// sub-tasks of expanded tasks below them one level deeper (a placeholder row while they load),
// all read from the page's task tree, which it redraws on. Draws nothing without tasks.
class TaskList final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const Task&)> open;
        std::function<void(const Task&)> changed;
        std::function<QCoro::Task<std::optional<Task>>(Task task, QString status)> updateStatus;
    };

    TaskList(QList<Task> tasks, QList<User> members, TaskStateProvider* tree, Actions actions,
             QWidget* parent = nullptr);

    // New tasks and members; the sections keep their open flags.
    void setTasks(QList<Task> tasks, QList<User> members);

    [[nodiscard]] const QList<TaskGroup>& groups() const { return m_groups; }
    // The rows of a group, folded or not.
    [[nodiscard]] QList<TaskTreeRow> rowsOf(const TaskGroup& group) const;
    [[nodiscard]] QList<TaskCard*> cards() const;
    [[nodiscard]] int placeholderCount() const { return m_placeholders; }
    [[nodiscard]] bool isSectionOpen(bool completedSection) const
    {
        return completedSection ? m_completedOpen : m_cancelledOpen;
    }
    void toggleSection(bool completedSection);

private:
    void rebuild();
    QWidget* buildHeader(const TaskGroup& group, QColor colour, bool folding, bool open);
    QWidget* buildPlaceholder(int depth);

    QList<Task> m_tasks;
    QList<User> m_members;
    QPointer<TaskStateProvider> m_tree;
    Actions m_actions;
    QList<TaskGroup> m_groups;
    QVBoxLayout* m_column = nullptr;
    QPointer<QWidget> m_content;
    int m_placeholders = 0;
    bool m_completedOpen = false;
    bool m_cancelledOpen = false;
};
