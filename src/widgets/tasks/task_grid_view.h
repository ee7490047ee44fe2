#pragma once

#include "models/task.h"
#include "models/user.h"
#include "state/office/task_sort_options.h"
#include "theme/ui/pagination/pull_to_refresh.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class ElegantSegmentedControl;
class LazyListView;
class QScrollArea;
class QVBoxLayout;
class SlidingPageStack;

// The board form of the tasks page: a switcher "By status", "By tag", "By assignee" above
// columns of compact task cards. From 900 logical pixels of its own width the columns stand side
// by side (320 wide); below, one column at a time under a strip of tabs, the shown column kept
// across rebuilds and moved to the last one when fewer remain; a tab slides the pages to its
// column. The stored dimension is read once
// after the first paint and written only when the user picks another one. Each column lists its
// cards in a LazyListView: only the cards in view exist as widgets.
class TaskGridView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideMinWidth = 900;
    // The wide board's columns and the gap between them, in logical pixels.
    static constexpr int kColumnWidth = 320;
    static constexpr int kColumnGap = 20;

    struct Inputs {
        // Pull to refresh over the board: each column's list by its own gesture, an empty column
        // or board by a wheel step upward that nothing took. None: nothing pulls.
        PullToRefresh::Action refresh;
        std::function<void(const Task&)> open;
        std::function<void(const Task&)> changed;
        std::function<std::optional<QString>()> readDimension;
        std::function<void(const QString&)> writeDimension;
    };

    TaskGridView(QList<Task> tasks, QList<User> members, Inputs inputs, QWidget* parent = nullptr);

    void setTasks(QList<Task> tasks, QList<User> members);
    // Nothing when it is the current one; else redraws, then stores it.
    void setDimension(KanbanDimension dimension);
    // The narrow board's tab: marks its tab and slides the pages to that column.
    void showColumn(int index);

    [[nodiscard]] KanbanDimension dimension() const { return m_dimension; }
    [[nodiscard]] bool isWide() const { return m_wide; }
    [[nodiscard]] const QList<BoardColumn>& columns() const { return m_columns; }
    [[nodiscard]] int narrowIndex() const { return m_narrowIndex; }
    [[nodiscard]] ElegantSegmentedControl* switcher() const { return m_switcher; }
    // The narrow board's pages, one per column; null on the wide board.
    [[nodiscard]] SlidingPageStack* narrowPages() const;
    // The card lists of the columns shown (all of them wide, the shown one narrow).
    [[nodiscard]] QList<LazyListView*> columnViews() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void loadDimension();
    // Gives the columns that lie in (or next to) the visible part of the wide row their cards;
    // columns further off stay empty until they are scrolled near.
    void fillVisibleColumns();
    void rebuild();
    // The narrow board's tabs, the shown column's marked.
    void rebuildTabs();
    QWidget* buildColumn(int index, int width);
    QWidget* buildCard(const Task& task);

    QList<Task> m_tasks;
    QList<User> m_members;
    Inputs m_inputs;
    KanbanDimension m_dimension = KanbanDimension::byStatus;
    QList<BoardColumn> m_columns;
    ElegantSegmentedControl* m_switcher = nullptr;
    QVBoxLayout* m_area = nullptr;
    QPointer<QWidget> m_content;
    QPointer<QScrollArea> m_row;
    QPointer<QScrollArea> m_tabs;
    QPointer<SlidingPageStack> m_pages;
    QList<QPointer<LazyListView>> m_columnLists;
    PullToRefresh* m_pull = nullptr;
    int m_narrowIndex = 0;
    bool m_wide = false;
};
