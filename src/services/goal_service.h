#pragma once

#include "models/goal.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <optional>

// The client of the user's goals. Keeps no state; talks to the API host through the shared
// DioClient.
class GoalService final {
public:
    // A blank id gives none without a request; else GET "/goals/" + id and the goal read from
    // the reply's "data" object, none when the reply has no such object. A failure is logged
    // ("[GoalService] getGoal(<id>) failed: <error>") and gives none.
    [[nodiscard]] QCoro::Task<std::optional<Goal>> getGoal(QString id) const;
    // PATCH "/goals/" + id with the changed fields as the body; the goal read from the reply's
    // "data" object, none when the reply has no such object. A failure is logged
    // ("[GoalService] updateGoal(<id>) failed: <error>") and passed on.
    [[nodiscard]] QCoro::Task<std::optional<Goal>> updateGoal(QString id,
                                                              nlohmann::ordered_json fields) const;
};
