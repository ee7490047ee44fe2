#pragma once

#include "models/paginated_response.h"
#include "models/pagination_params.h"
#include "models/strategy.h"

#include <QList>
#include <QString>

#include <qcorotask.h>

#include <optional>

// The client of the user's strategies. Keeps no state; talks to the API host through the shared
// DioClient. Ids are sent as one encoded path segment.
class StrategyService final {
public:
    // GET "/strategies" ("status" when not empty, then "limit" 500): the strategies of "data" (a
    // list, or a map holding it under "items" or "strategies"). Failures are logged and passed on.
    [[nodiscard]] QCoro::Task<QList<Strategy>> listStrategies(QString status = {}) const;
    [[nodiscard]] QCoro::Task<PaginatedResponse<Strategy>>
    listStrategiesPaginated(std::optional<QString> goalId, PaginationParams params,
                            std::optional<QString> status = std::nullopt) const;
    // A blank id gives none without a request; else GET "/strategies/" + id with the query
    // "expand=goals,subjects,playbooks" and the strategy read from the reply's "data" object,
    // none without one. A failure is logged ("[StrategyService] getStrategy(<id>) failed:
    // <error>") and gives none.
    [[nodiscard]] QCoro::Task<std::optional<Strategy>> getStrategy(QString id) const;
    // POST "/strategies/" + id + "/<transition>" without a body: the strategy of the reply's
    // "data" object, or none. Failures are logged ("[StrategyService] activate(<id>) failed: ")
    // and passed on.
    [[nodiscard]] QCoro::Task<std::optional<Strategy>> activateStrategy(QString id) const;
    [[nodiscard]] QCoro::Task<std::optional<Strategy>> pauseStrategy(QString id) const;
    [[nodiscard]] QCoro::Task<std::optional<Strategy>> resumeStrategy(QString id) const;
    [[nodiscard]] QCoro::Task<std::optional<Strategy>> abandonStrategy(QString id) const;
    [[nodiscard]] QCoro::Task<std::optional<Strategy>> markAchieved(QString id) const;
    // DELETE "/strategies/" + id: true for any 2xx reply. Failures are logged and passed on.
    [[nodiscard]] QCoro::Task<bool> deleteStrategy(QString id) const;

private:
    [[nodiscard]] QCoro::Task<std::optional<Strategy>> transition(QString id, QString word) const;
};
