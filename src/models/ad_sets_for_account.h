#pragma once

#include "models/ad_set.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The audiences of one campaign in one ad account.
struct AdSetsForAccount {
    std::optional<QString> adAccountId = {};
    std::optional<QString> displayName = {};
    QList<AdSet> adSets = {};
    std::optional<QString> error = {};
    std::optional<bool> hasMore = {};

    // "adSets": its object elements (none when it is not a list). Strict texts and flag: another
    // type throws JsonReadError, as does an ad set that does not read.
    [[nodiscard]] static AdSetsForAccount fromJson(const nlohmann::ordered_json& json,
                                                   const QString& platform);
};
