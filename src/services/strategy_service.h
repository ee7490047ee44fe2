#pragma once

#include "models/strategy.h"

#include <QString>

#include <qcorotask.h>

#include <optional>

// The client of the user's strategies. Keeps no state; talks to the API host through the shared
// DioClient.
class StrategyService final {
public:
    // A blank id gives none without a request; else GET "/strategies/" + id with the query
    // "expand=goals,subjects,playbooks" and the strategy read from the reply's "data" object,
    // none without one. A failure is logged ("[StrategyService] getStrategy(<id>) failed:
    // <error>") and gives none.
    [[nodiscard]] QCoro::Task<std::optional<Strategy>> getStrategy(QString id) const;
};
