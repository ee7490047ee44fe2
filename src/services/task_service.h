#pragma once

#include "models/task.h"

#include <QString>

#include <qcorotask.h>

#include <optional>

// The client of the tasks of the user's workspace. Keeps no state; talks to the API host through
// the shared DioClient.
class TaskService final {
public:
    // GET "/tasks/" + id; the task read from the reply's "data", none when there is none. A
    // failure is logged ("[TaskService] Failed to fetch task: <error>") and gives none.
    [[nodiscard]] QCoro::Task<std::optional<Task>> getTaskById(QString id) const;
};
