#include "state/decision_lookup.h"

#include "repositories/decision_repository.h"

#include <utility>

namespace DecisionLookup {

QCoro::Task<std::optional<Decision>> byId(QString id)
{
    const DecisionRepository repository;
    co_return co_await repository.getDecision(std::move(id));
}

} // namespace DecisionLookup
