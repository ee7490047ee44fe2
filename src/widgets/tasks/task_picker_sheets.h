#pragma once

#include "models/task.h"
#include "models/user.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class PageSearchField;
class QScrollArea;
class QVBoxLayout;
class TextController;

// The bottom sheet of the assignee picker: a drag handle, the title "Assign to", the row
// "Unassigned", a divider and one row per member in the given order, the current assignee
// checked. A member row pops the sheet's route with the member's user id, "Unassigned" with
// kUnassignMarker. Every row is reached with Tab and chosen with Enter or Space.
class AssigneePickerSheet final : public QWidget {
    Q_OBJECT
public:
    // The value that stands for "no assignee".
    static constexpr const char* kUnassignMarker = "__unassign__";

    AssigneePickerSheet(QList<User> members, std::optional<QString> currentAssignee,
                        QWidget* parent = nullptr);

    // The "Unassigned" row, then one row per member.
    [[nodiscard]] QWidget* unassignedRow() const { return m_unassigned; }
    [[nodiscard]] QList<QWidget*> memberRows() const { return m_memberRows; }
    // The avatar letter of a member: the first character of the name upper-cased, "?" without
    // one; and the name shown ("Unknown" without one).
    [[nodiscard]] static QString avatarLetter(const User& member);
    [[nodiscard]] static QString shownName(const User& member);

private:
    QWidget* m_unassigned = nullptr;
    QList<QWidget*> m_memberRows;
};

// The bottom sheet of the dependency picker: a drag handle, the title "Wait on which task?", a
// search field that takes the focus at once and the list of candidate tasks. The trimmed text
// of the field filters the list by title or description (case-insensitive); each row shows the
// task's status pill, its title on one line and its due-date caption, and pops the sheet's
// route with the task's id. "No matches." stands in for an empty list.
class DependencyPickerSheet final : public QWidget {
    Q_OBJECT
public:
    explicit DependencyPickerSheet(QList<Task> candidates, QWidget* parent = nullptr);
    ~DependencyPickerSheet() override;

    [[nodiscard]] const QString& query() const { return m_query; }
    // The candidates the list shows now, in the given order.
    [[nodiscard]] QList<Task> shownTasks() const;
    [[nodiscard]] QList<QWidget*> rows() const { return m_rows; }
    [[nodiscard]] PageSearchField* searchField() const { return m_search; }
    // Shown only while no candidate matches.
    [[nodiscard]] QWidget* noMatchesLabel() const { return m_noMatches; }

    // Whether `task` stays in the list for the trimmed `query`.
    [[nodiscard]] static bool matches(const Task& task, const QString& query);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setQuery(const QString& text);
    void rebuild();

    QList<Task> m_candidates;
    QString m_query;
    TextController* m_controller = nullptr;
    PageSearchField* m_search = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_list = nullptr;
    QWidget* m_noMatches = nullptr;
    QList<QWidget*> m_rows;
};
