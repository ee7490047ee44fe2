#pragma once

#include "models/user.h"
#include "state/office/task_sort_options.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <qcorotask.h>

#include <functional>

class PageSearchField;
class QAbstractButton;
class QScrollArea;
class QVBoxLayout;
class TextController;

// The "Filter & Sort" sheet of the tasks page. Works on a copy of the page's filter, sort option
// and direction; "Apply" hands the three back (filters, then sort, then direction) and closes;
// closing it any other way drops every change. "Clear All" shows while a filter is set or the
// sort is not by due date (the direction alone does not count). It is as high as its content
// up to 85 % of the window's height; past that the sections scroll under the header. show()
// opens it in the design system's sheet frame, at most 560 wide at the bottom centre.
class TaskFilterSheet final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxMemberRows = 10;
    static constexpr double kMaxWindowShare = 0.85;

    struct Inputs {
        TaskFilters filters;
        TaskSortOption sortOption = TaskSortOption::dueDate;
        bool sortAscending = true;
        QList<User> members;
        QStringList availableTags;
        std::function<void(const TaskFilters&)> onFilters;
        std::function<void(TaskSortOption)> onSort;
        std::function<void(bool)> onDirection;
    };

    explicit TaskFilterSheet(Inputs inputs, QWidget* parent = nullptr);

    // Opens the sheet around `context`; completes when it closes.
    static QCoro::Task<void> show(QWidget* context, Inputs inputs);

    [[nodiscard]] const TaskFilters& workingFilters() const { return m_filters; }
    [[nodiscard]] TaskSortOption workingSortOption() const { return m_sortOption; }
    [[nodiscard]] bool workingAscending() const { return m_sortAscending; }
    [[nodiscard]] bool showsClearAll() const;
    [[nodiscard]] QAbstractButton* clearAllButton() const { return m_clearAll; }
    [[nodiscard]] QAbstractButton* applyButton() const { return m_apply; }
    // The member rows shown (not "All Team Members") and the note under them, empty for none.
    [[nodiscard]] QStringList memberRowLabels() const { return m_memberLabels; }
    [[nodiscard]] QString moreMembersNote() const { return m_moreNote; }
    // The label of a sort chip with its direction mark when selected.
    [[nodiscard]] QString sortChipText(TaskSortOption option) const;

    // The chips' operations.
    void chooseSort(TaskSortOption option);
    void toggleStatus(const QString& status);
    void togglePriority(const QString& priority);
    void toggleTag(const QString& tag);
    void chooseDueDate(TaskDueDateFilter filter);
    void setMemberSearch(const QString& text);
    void chooseMember(const QString& userId);
    void chooseAllMembers();
    void clearAll();
    void apply();

    // "In Progress" for "IN_PROGRESS".
    [[nodiscard]] static QString formatLabel(const QString& value);

    // The content's height, at most kMaxWindowShare of the window's.
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return false; }

private:
    void rebuild();

    Inputs m_inputs;
    TaskFilters m_filters;
    TaskSortOption m_sortOption;
    bool m_sortAscending;
    QString m_search;
    QAbstractButton* m_clearAll = nullptr;
    QAbstractButton* m_apply = nullptr;
    TextController* m_searchText = nullptr;
    PageSearchField* m_searchField = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    QPointer<QWidget> m_body;
    QStringList m_memberLabels;
    QString m_moreNote;
};
