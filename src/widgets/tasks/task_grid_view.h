#pragma once

#include "models/task.h"
#include "models/user.h"
#include "state/office/task_sort_options.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QVBoxLayout;

// The board form of the tasks page: a switcher "By status", "By tag", "By assignee" above
// columns of compact task cards. From 900 logical pixels of its own width the columns stand side
// by side (320 wide); below, one column at a time under a strip of tabs, the shown column kept
// across rebuilds and moved to the last one when fewer remain. The stored dimension is read once
// after the first paint and written only when the user picks another one.
class TaskGridView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideMinWidth = 900;

    struct Inputs {
        std::function<void()> refresh;
        std::function<void(const Task&)> open;
        std::function<void(const Task&)> changed;
        std::function<std::optional<QString>()> readDimension;
        std::function<void(const QString&)> writeDimension;
    };

    TaskGridView(QList<Task> tasks, QList<User> members, Inputs inputs, QWidget* parent = nullptr);

    void setTasks(QList<Task> tasks, QList<User> members);
    // Nothing when it is the current one; else redraws, then stores it.
    void setDimension(KanbanDimension dimension);
    // The narrow board's tab: shows that column.
    void showColumn(int index);

    [[nodiscard]] KanbanDimension dimension() const { return m_dimension; }
    [[nodiscard]] bool isWide() const { return m_wide; }
    [[nodiscard]] const QList<BoardColumn>& columns() const { return m_columns; }
    [[nodiscard]] int narrowIndex() const { return m_narrowIndex; }
    [[nodiscard]] QList<QAbstractButton*> switcherButtons() const { return m_switcher; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void loadDimension();
    void rebuild();
    QWidget* buildColumn(const BoardColumn& column, int width);
    QWidget* buildCard(const Task& task);

    QList<Task> m_tasks;
    QList<User> m_members;
    Inputs m_inputs;
    KanbanDimension m_dimension = KanbanDimension::byStatus;
    QList<BoardColumn> m_columns;
    QList<QAbstractButton*> m_switcher;
    QVBoxLayout* m_area = nullptr;
    QPointer<QWidget> m_content;
    int m_narrowIndex = 0;
    bool m_wide = false;
};
