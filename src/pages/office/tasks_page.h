#pragma once

#include "models/task.h"
#include "state/office/tasks_controller.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/mixins/screen_context_registrar.h"
#include "widgets/tasks/task_grid_view.h"
#include "widgets/tasks/task_list.h"

#include <QAbstractButton>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class PageStates;
class QResizeEvent;
class ScreenFrame;
class QVBoxLayout;

// The page at "/tasks": every task of the user as a list of status sections or as a board, with
// the "Filter & Sort" sheet, the summary strip of active filters and the empty states. Opens a
// task's detail page and puts back the task it returns, or reloads when it returns none.
// Publishes "tasks.list" (or "tasks.empty") for the assistant.
class TasksPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // The page's state (the route builder's).
        std::unique_ptr<TasksController> controller;
        // Opens the detail page of the task; completes with the task it left with, or none.
        std::function<QCoro::Task<std::optional<Task>>(QWidget* context, QString taskId)> openTask;
        // The width that chooses the view without a stored choice; default: the window's.
        std::function<int(const QWidget* context)> windowWidth;
        // Where the page publishes its screen context; none publishes nothing.
        ScreenContextRegistrar::Lookup screenContext;
        QString path = QStringLiteral("/tasks");
    };

    explicit TasksPage(Environment environment, QWidget* parent = nullptr);
    ~TasksPage() override;

    [[nodiscard]] TasksController* controller() const { return m_controller.get(); }
    [[nodiscard]] PageStates* states() const { return m_states; }
    [[nodiscard]] TaskGridView* board() const { return m_board; }
    [[nodiscard]] TaskList* list() const { return m_list; }
    [[nodiscard]] bool isShowingGrid() const;
    // The summary strip's text; none while the strip is hidden.
    [[nodiscard]] std::optional<QString> summaryText() const;
    // The empty state shown, or null.
    [[nodiscard]] QWidget* emptyState() const { return m_empty; }
    [[nodiscard]] QAbstractButton* clearFiltersButton() const { return m_clearFilters; }
    [[nodiscard]] std::optional<ScreenSnapshot> publishedSnapshot() const;

    void toggleViewMode();
    QCoro::Task<void> openTaskDetail(Task task);
    QCoro::Task<void> showFilterSheet();

Q_SIGNALS:
    // The view shown changed: on a change of the controller, or of the window's width.
    void viewChanged(bool grid);
    // The filter button of the bar follows this.
    void filterDotChanged(bool shown);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showContent();
    // Without a stored choice the view follows the window's width: a page whose content came
    // before it stood in its window, or a window resized across the board's width, switches here.
    void followWindowWidth();
    [[nodiscard]] int windowWidth() const;

    std::unique_ptr<TasksController> m_controller;
    Environment m_env;
    ScreenFrame* m_frame = nullptr;
    PageStates* m_states = nullptr;
    QPointer<QWidget> m_content;
    QVBoxLayout* m_contentLayout = nullptr;
    QPointer<QWidget> m_strip;
    QPointer<StyledTextLabel> m_stripText;
    QPointer<QWidget> m_empty;
    QPointer<QAbstractButton> m_clearFilters;
    QPointer<TaskGridView> m_board;
    QPointer<TaskList> m_list;
    std::unique_ptr<ScreenContextRegistrar> m_screenContext;
};
