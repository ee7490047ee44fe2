#pragma once

#include "models/confirm_support_request.h"
#include "models/enriched_supporter.h"
#include "models/json_object.h"
#include "models/morvesta_card.h"
#include "models/paginated_response.h"
#include "models/pagination_params.h"
#include "models/supporter_enums.h"
#include "models/supporter_relationship.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <optional>

// The supporter relationship: a leader's supporters and their tags, the leaders a supporter
// backs, pledges and their changes, and the leader's support card. Every reply is read under
// the status envelope; a reply that is not a success gives the empty page, an empty list,
// false or none, without a log line. Every failure (a body or "data" of the wrong kind
// included) is logged once and rethrown unchanged. Stateless: uses the shared client.
class SupporterRepository final {
public:
    // Without a page request: page 1, limit 20. "supportLevel" is sent when a level is given,
    // "tags" joined by "," when the list is given and not empty.
    [[nodiscard]] QCoro::Task<PaginatedResponse<EnrichedSupporter>>
    getSupporters(std::optional<PaginationParams> request = std::nullopt,
                  std::optional<SupportLevel> level = std::nullopt,
                  std::optional<QStringList> tags = std::nullopt);
    // "data"."tags"; empty when either is absent.
    [[nodiscard]] QCoro::Task<QStringList> getAllTags();
    [[nodiscard]] QCoro::Task<bool> addTags(QStringList supporterIds, QStringList tags);
    [[nodiscard]] QCoro::Task<bool> removeTags(QStringList supporterIds, QStringList tags);

    // Ends the relationship (status terminated). The object under "data"; none when "data" is
    // null or the reply is not a success.
    [[nodiscard]] QCoro::Task<std::optional<JsonObject>> updateSupporterStatus(QString id);
    // Sends changes as the body, unchanged.
    [[nodiscard]] QCoro::Task<std::optional<SupporterRelationship>>
    updateSupporterRelationship(QString id, JsonObject changes);
    [[nodiscard]] QCoro::Task<std::optional<SupporterRelationship>> withdrawSupport(QString id);
    [[nodiscard]] QCoro::Task<std::optional<SupporterRelationship>>
    confirmSupport(ConfirmSupportRequest request);

    // The leader entries: "data" itself when it is a list, or its "leaders" list; empty
    // otherwise. An entry that is not an object fails the reading.
    [[nodiscard]] QCoro::Task<QList<JsonObject>> getMyLeaders();

    // The signed-in leader's card.
    [[nodiscard]] QCoro::Task<std::optional<MorvestaCard>> getMorvestaCard();
    [[nodiscard]] QCoro::Task<std::optional<MorvestaCard>> getMorvestaCardById(QString cardId);
    [[nodiscard]] QCoro::Task<std::optional<MorvestaCard>> getMorvestaCardBySlug(QString slug);
    [[nodiscard]] QCoro::Task<std::optional<MorvestaCard>> generateMorvestaCard();
};
