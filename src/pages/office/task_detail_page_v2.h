#pragma once

#include "models/json_object.h"
#include "models/task.h"

#include <QWidget>

#include <memory>
#include <optional>

class PlaceholderPage;
class SingleEntityScreenContext;
struct RouterState;

// The page of one task ("/tasks/:id"). Its body is still the route's placeholder; it already
// publishes the task on show to the assistant under "tasks.detail" (title "This task").
class TaskDetailPageV2 final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kSourceId = "tasks.detail";

    explicit TaskDetailPageV2(const RouterState& state, QWidget* parent = nullptr);
    ~TaskDetailPageV2() override;

    // The loaded task; none until it has loaded (or when it failed), and then no snapshot.
    void setTask(std::optional<Task> task);
    [[nodiscard]] const std::optional<Task>& task() const { return m_task; }

    [[nodiscard]] PlaceholderPage* placeholder() const { return m_placeholder; }
    [[nodiscard]] const SingleEntityScreenContext& screenContext() const
    {
        return *m_screenContext;
    }

    // The task's fields for the assistant, in order: "id", "title", "status", then
    // "description" when not blank and "dueDate" (ISO-8601) when set.
    [[nodiscard]] static JsonObject serialize(const Task& task);

private:
    std::optional<Task> m_task;
    PlaceholderPage* m_placeholder = nullptr;
    // Last: destroyed first, so the registration is cleared before the task goes.
    std::unique_ptr<SingleEntityScreenContext> m_screenContext;
};
