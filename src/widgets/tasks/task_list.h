#pragma once

#include "models/task.h"
#include "models/user.h"
#include "state/office/task_sort_options.h"
#include "widgets/tasks/task_card.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class LazyListView;
class QVariantAnimation;
class TaskStateProvider;

// The list form of the tasks page: the tasks in status sections ("Stuck", "Working on it" and
// "Not started" open; "Done" and "Cancelled" folding, closed at first), each task a TaskCard,
// sub-tasks of expanded tasks below them one level deeper (a placeholder row while they load),
// all read from the page's task tree, which it redraws on. Draws nothing without tasks.
//
// The rows (section headers, cards, placeholders) are one flat list in a LazyListView: only the
// rows in view exist as widgets, so a list of thousands costs the rows on screen. A redraw keeps
// the widgets of the rows that did not change and the scroll offset.
//
// A folding section's rows fade in when it opens and out when it closes, and only then go; a
// section opened again while its rows fade out brings them back from where the fade stands.
// Rows that fade out take no clicks; the keyboard focus in a section that closes, or on its
// header, moves to the section's new header. With less motion the rows come and go at once.
class TaskList final : public QWidget {
    Q_OBJECT
public:
    // How long the rows of a folding section take to come in when it opens, or to go out when
    // it closes.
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
    // Every row of the open sections, built or not: headers, cards and placeholders. The rows
    // of a section fading out count until they have gone.
    [[nodiscard]] int rowCount() const { return int(m_rows.size()); }
    [[nodiscard]] LazyListView* view() const { return m_view; }
    [[nodiscard]] int placeholderCount() const { return m_placeholders; }
    [[nodiscard]] bool isSectionOpen(bool completedSection) const
    {
        return completedSection ? m_completedOpen : m_cancelledOpen;
    }
    void toggleSection(bool completedSection);
    // Whether the rows of the section are fading in or out now.
    [[nodiscard]] bool isSectionFading(bool completedSection) const;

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

    // The fade of one folding section's rows: its opacity (0 to 1) and whether the section
    // is closing, its rows kept until the fade has run out.
    struct SectionFade {
        QVariantAnimation* animation = nullptr;
        bool closing = false;
    };

    void rebuild();
    [[nodiscard]] SectionFade& fadeOf(bool completedSection);
    [[nodiscard]] const SectionFade& fadeOf(bool completedSection) const;
    // Whether row `index` (built or not) is a card or placeholder of the section.
    [[nodiscard]] bool isRowOf(int index, bool completedSection) const;
    // Whether the focus is on the section's header or in its rows.
    [[nodiscard]] bool holdsFocus(bool completedSection) const;
    void focusHeader(bool completedSection);
    // Shows the section's built rows at `opacity` of their own look; at 1 and not closing the
    // fade is taken off.
    void applyFade(bool completedSection, double opacity);
    void fadeFinished(bool completedSection);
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
    bool m_cancelledOpen = false;
    SectionFade m_completedFade;
    SectionFade m_cancelledFade;
};
