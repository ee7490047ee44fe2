#pragma once

#include "models/task.h"
#include "models/user.h"
#include "state/office/task_sort_options.h"
#include "widgets/tasks/task_card.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class LazyListView;
class TaskStateProvider;

// The list form of the tasks page: the tasks in status sections ("Stuck", "Working on it" and
// "Not started" open; "Done" and "Cancelled" folding, closed at first), each task a TaskCard,
// sub-tasks of expanded tasks below them one level deeper (a placeholder row while they load),
// all read from the page's task tree, which it redraws on. Draws nothing without tasks.
//
// The rows (section headers, cards, placeholders) are one flat list in a LazyListView: only the
// rows in view exist as widgets, so a list of thousands costs the rows on screen. A redraw keeps
// the widgets of the rows that did not change and the scroll offset.
class TaskList final : public QWidget {
    Q_OBJECT
public:
    // How long the rows of a folding section take to come in when it opens.
    static constexpr int kSectionFadeMs = 150;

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
    // The cards built now (the rows in view and a margin around them), in row order.
    [[nodiscard]] QList<TaskCard*> cards() const;
    // Every row of the open sections, built or not: headers, cards and placeholders.
    [[nodiscard]] int rowCount() const { return int(m_rows.size()); }
    [[nodiscard]] LazyListView* view() const { return m_view; }
    [[nodiscard]] int placeholderCount() const { return m_placeholders; }
    [[nodiscard]] bool isSectionOpen(bool completedSection) const
    {
        return completedSection ? m_completedOpen : m_cancelledOpen;
    }
    void toggleSection(bool completedSection);

private:
    // One row of the flat list.
    struct Row {
        enum class Kind { header, card, placeholder };
        Kind kind = Kind::header;
        int group = 0;
        int depth = 0;
        bool expanded = false;
        bool open = false;
        QString title;
        qsizetype count = 0;
        std::optional<Task> task;
    };

    void rebuild();
    [[nodiscard]] QList<Row> flatten() const;
    [[nodiscard]] static bool sameRow(const Row& a, const Row& b);
    QWidget* buildRow(int index);
    QWidget* buildHeader(const TaskGroup& group, bool open);
    QWidget* buildCard(const Row& row);
    QWidget* buildPlaceholder(int depth);

    QList<Task> m_tasks;
    QList<User> m_members;
    QPointer<TaskStateProvider> m_tree;
    Actions m_actions;
    QList<TaskGroup> m_groups;
    QList<Row> m_rows;
    LazyListView* m_view = nullptr;
    int m_placeholders = 0;
    bool m_completedOpen = false;
    // The folding section just opened, whose rows come in over kSectionFadeMs; -1 for none.
    int m_fadingGroup = -1;
    QElapsedTimer m_fadingSince;
    bool m_cancelledOpen = false;
};
