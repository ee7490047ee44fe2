#pragma once

#include "models/enriched_supporter.h"
#include "models/morvesta_card.h"
#include "models/paginated_response.h"
#include "repositories/supporter_repository.h"

#include <QString>

#include <qcorotask.h>

#include <optional>

// A leader's supporter pages over one SupporterRepository: the leader's shareable card, the
// supporters and the end of a relationship. Each page makes its own. The card calls and the
// status change never raise (a failure is logged and gives none or false); the supporter list
// logs a failure and raises it.
class SupporterService final {
public:
    [[nodiscard]] QCoro::Task<std::optional<MorvestaCard>> getMorvestaCard();
    [[nodiscard]] QCoro::Task<std::optional<MorvestaCard>> generateMorvestaCard();
    // Page 1 of 20, no level and no tags.
    [[nodiscard]] QCoro::Task<PaginatedResponse<EnrichedSupporter>> getSupporters();
    // Ends the relationship: as updateSupporterStatus.
    [[nodiscard]] QCoro::Task<bool> terminateSupporter(QString id);
    // A blank id answers false without a request (logged); else true when the reply is a
    // success carrying "data". The id is sent as given.
    [[nodiscard]] QCoro::Task<bool> updateSupporterStatus(QString id);

private:
    SupporterRepository m_repository;
};
