#pragma once

#include "models/task.h"
#include "models/user.h"
#include "utils/timestamp.h"
#include "widgets/tasks/task_card_surface.h"

#include <QList>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <optional>

class QBoxLayout;
class QSpacerItem;
class QAbstractButton;
class StyledTextLabel;
class TaskStatusPill;
class TaskTagChipRow;

// One task as a row of the task list, the whole card one step in per depth: the expand chevron
// (only with children and a toggle), the priority bar, the completion checkbox, the title (struck
// through when completed), the description, the last note, the status pill, the date or completion
// label, the assignee and up to four tags. A completed card is drawn at 70 %. The card keeps no
// copy of the task: every new version goes to `changed` (or, for a status change, is put in place
// by `updateStatus`) and the list draws the card anew. While a status change runs the checkbox and
// the pill ignore taps; the assignee and "No deadline" stay active.
class TaskCard final : public TaskCardSurface {
    Q_OBJECT
public:
    // How far a step's card sits in from its parent's, per depth, in logical pixels.
    static constexpr int kStepIndent = 24;

    struct Actions {
        std::function<void()> open;
        // Receives the task returned by the assignee and due-date pickers.
        std::function<void(const Task&)> changed;
        // Sends a status change and puts the returned task in place; none when the service did
        // not take it.
        std::function<QCoro::Task<std::optional<Task>>(Task task, QString status)> updateStatus;
        // Only for tasks with children.
        std::function<void()> toggleExpand;
    };

    TaskCard(Task task, QList<User> members, int depth, bool expanded, Actions actions,
             QWidget* parent = nullptr);

    [[nodiscard]] const Task& task() const { return m_task; }
    [[nodiscard]] bool isCompleted() const;
    [[nodiscard]] bool isUpdating() const { return m_updating; }
    [[nodiscard]] QAbstractButton* checkbox() const { return m_checkbox; }
    [[nodiscard]] TaskStatusPill* statusPill() const { return m_pill; }
    [[nodiscard]] StyledTextLabel* titleLabel() const { return m_title; }
    [[nodiscard]] TaskTagChipRow* tagRow() const { return m_tags; }
    [[nodiscard]] QAbstractButton* expandButton() const { return m_expand; }
    // The date or completion label ("Completed 59m ago", "Today", "No deadline"), empty for none.
    [[nodiscard]] QString dateText() const { return m_dateText; }
    [[nodiscard]] double drawnOpacity() const;

    // The checkbox: a blocked task only says how to change it; others go to COMPLETED, or back
    // to PENDING when completed. Nothing while a change runs.
    QCoro::Task<void> toggleCompletion();
    // Nothing while a change runs; a change the service did not take keeps the old status and
    // says "Could not change status".
    QCoro::Task<void> changeStatus(QString status);

    // The time since `updatedAt` (Clock): "Just now", "<n>m ago", "<n>h ago", "<n>d ago" under a
    // week, else the due-date caption of the day.
    [[nodiscard]] static QString formatCompletedAt(const Timestamp& updatedAt);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshUpdating();
    void showStatusMenu();
    // In an expanded window the tag chips sit to the right of the meta row, 16 apart; below it
    // they stand above the meta row, 12 apart, so that the meta row keeps the card's width.
    void placeTags();

    Task m_task;
    QList<User> m_members;
    Actions m_actions;
    bool m_updating = false;
    QAbstractButton* m_checkbox = nullptr;
    QAbstractButton* m_expand = nullptr;
    TaskStatusPill* m_pill = nullptr;
    StyledTextLabel* m_title = nullptr;
    TaskTagChipRow* m_tags = nullptr;
    QBoxLayout* m_metaAndTags = nullptr;
    QSpacerItem* m_tagGap = nullptr;
    QString m_dateText;
};
