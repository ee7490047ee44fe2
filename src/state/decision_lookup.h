#pragma once

#include "models/decision.h"

#include <QString>

#include <qcorotask.h>

#include <optional>

// One standing rule by id, for the controls that show a rule they only know by its id (the
// chat's link cards). Stateless.
namespace DecisionLookup {

// The rule, or nothing when the service has none or the read failed (logged by the repository).
[[nodiscard]] QCoro::Task<std::optional<Decision>> byId(QString id);

} // namespace DecisionLookup
