#pragma once

#include "models/screen_snapshot.h"
#include "models/task.h"
#include "models/user.h"
#include "services/net/request_scope.h"
#include "state/office/task_field_edits.h"
#include "state/office/task_sort_options.h"
#include "state/task_state_provider.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <functional>
#include <optional>

// The state of the tasks page: every task of the user and the workspace's members, loaded
// together; the filter, sort option and direction the page applies to them; the list-or-board
// choice; and the task tree (expansion, loaded sub-tasks, newest copies) shared by the views.
//
// A load replaces the lists when it ends; of overlapping loads only the newest applies. A task
// list the service could not give is a failed read ("Failed to load tasks"), never an empty one;
// members the service could not give are none. UI thread only.
//
// Lifetime: owned by the page. Destroying the controller cancels its requests; nothing of it is
// touched after.
class TasksController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, error, content };

    static constexpr const char* kViewModeKey = "tasks_view_mode";
    static constexpr const char* kDimensionKey = "tasks_kanban_dimension_v2";
    // The window (or board) width from which the board is the default view, in logical pixels.
    static constexpr int kBoardMinWidth = 900;

    struct Inputs {
        // All the user's tasks; none when the service gave none.
        std::function<QCoro::Task<std::optional<QList<Task>>>()> fetchTasks;
        std::function<QCoro::Task<std::optional<QList<User>>>()> fetchMembers;
        // The task with its new status; none when the service did not take it.
        std::function<QCoro::Task<std::optional<Task>>(QString taskId, QString status)>
            updateStatus;
        // The preferences store; reading may answer none.
        std::function<std::optional<QString>(const QString& key)> readPreference;
        std::function<void(const QString& key, const QString& value)> writePreference;
        // The pickers' changes (TaskFieldEdits::updateStatus is updateStatus above).
        TaskFieldEdits edits;
    };

    explicit TasksController(Inputs inputs, QObject* parent = nullptr);
    ~TasksController() override;

    // Reads the stored view choice and starts the load (not awaited).
    void start();
    // Loads tasks and members together. Never throws.
    QCoro::Task<void> load();
    // Forgets the task tree, then loads.
    QCoro::Task<void> refresh();

    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] const QString& errorText() const { return m_errorText; }
    [[nodiscard]] const QList<Task>& tasks() const { return m_tasks; }
    [[nodiscard]] const QList<User>& members() const { return m_members; }
    [[nodiscard]] TaskStateProvider* tree() { return &m_tree; }

    [[nodiscard]] const TaskFilters& filters() const { return m_filters; }
    [[nodiscard]] TaskSortOption sortOption() const { return m_sortOption; }
    [[nodiscard]] bool sortAscending() const { return m_sortAscending; }
    void setFilters(const TaskFilters& filters);
    void setSortOption(TaskSortOption option);
    void setSortAscending(bool ascending);
    // The filter dot: a filter is active or the sort is not by due date.
    [[nodiscard]] bool showsFilterDot() const;

    // The loaded tasks filtered, then sorted, computed on every call.
    [[nodiscard]] QList<Task> processedTasks() const;
    // The tags the filter sheet offers, over every loaded task.
    [[nodiscard]] QStringList availableTags() const;
    [[nodiscard]] ScreenSnapshot buildScreenSnapshot() const;

    // The stored choice ("grid" the board, other text the list), or none before a choice.
    [[nodiscard]] std::optional<bool> boardChoice() const { return m_boardChoice; }
    // The choice when made, else the board from kBoardMinWidth of window width.
    [[nodiscard]] bool effectiveIsGrid(int windowWidth) const;
    // Switches to the other view at once and stores "grid" or "list".
    void toggleViewMode(int windowWidth);

    // Puts `task` in place of the loaded task of the same id (one not loaded is not added) and
    // caches it with its children.
    void replaceTask(const Task& task);
    // Sends the status change; on success replaces the task and completes with it, else with
    // none and nothing changed.
    QCoro::Task<std::optional<Task>> changeStatus(Task task, QString status);
    // The same through a guard: none at once when the controller is gone.
    [[nodiscard]] static QCoro::Task<std::optional<Task>>
    changeStatusOf(QPointer<TasksController> controller, Task task, QString status);

    // The pickers' changes, sent as requests of this controller: closing the page drops them
    // (they complete with nothing), and they complete with nothing once the controller is gone.
    // They change nothing here; the view hands a returned task back through replaceTask().
    [[nodiscard]] TaskFieldEdits fieldEdits();

    [[nodiscard]] std::optional<QString> preference(const QString& key) const;
    void setPreference(const QString& key, const QString& value);

Q_SIGNALS:
    // Any of the state above changed.
    void changed();

private:
    // Runs `caching` on the tree without its changed() signal.
    void cacheQuietly(const std::function<void()>& caching);

    Inputs m_inputs;
    Phase m_phase = Phase::loading;
    QString m_errorText;
    QList<Task> m_tasks;
    QList<User> m_members;
    TaskFilters m_filters;
    TaskSortOption m_sortOption = TaskSortOption::dueDate;
    bool m_sortAscending = true;
    std::optional<bool> m_boardChoice;
    TaskStateProvider m_tree;
    PendingRequest m_load;
    PendingRequest m_loadMembers;
    RequestScope m_updates;
};
