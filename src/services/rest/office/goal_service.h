#pragma once

#include "models/goal.h"
#include "models/goal_library_entry.h"
#include "models/paginated_response.h"
#include "models/pagination_params.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <optional>

// The client of the user's goals. Keeps no state; talks to the API host through the shared
// DioClient. Ids are sent as one encoded path segment.
class GoalService final {
public:
    // GET "/goals" ("take" only when given): the goals of "data" (a list, or a map holding it
    // under "items" or "goals"). Failures are logged ("[GoalService] listGoals failed: ") and
    // passed on.
    [[nodiscard]] QCoro::Task<QList<Goal>> listGoals(std::optional<int> take = std::nullopt) const;
    [[nodiscard]] QCoro::Task<PaginatedResponse<Goal>>
    listGoalsPaginated(PaginationParams params) const;
    // GET "/goals/library" without the client's error toast: the "items" of "data" when
    // "status" is "success", else an empty list. Failures are logged and passed on.
    [[nodiscard]] QCoro::Task<QList<GoalLibraryEntry>> listGoalLibrary() const;
    // A blank id gives none without a request; else GET "/goals/" + id and the goal read from
    // the reply's "data" object, none when the reply has no such object. A failure is logged
    // ("[GoalService] getGoal(<id>) failed: <error>") and gives none.
    [[nodiscard]] QCoro::Task<std::optional<Goal>> getGoal(QString id) const;
    // PATCH "/goals/" + id with the changed fields as the body; the goal read from the reply's
    // "data" object, none when the reply has no such object. A failure is logged
    // ("[GoalService] updateGoal(<id>) failed: <error>") and passed on.
    [[nodiscard]] QCoro::Task<std::optional<Goal>> updateGoal(QString id,
                                                              nlohmann::ordered_json fields) const;
    // DELETE "/goals/" + id: any 2xx reply is a success, whatever its body. A failure is logged
    // and gives false.
    [[nodiscard]] QCoro::Task<bool> deleteGoal(QString id) const;
};
