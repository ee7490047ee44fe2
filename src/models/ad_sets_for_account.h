#pragma once

#include "models/ad_set.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The audiences of one campaign in one ad account.
struct AdSetsForAccount {
    std::optional<QString> displayName = {};
    QList<AdSet> adSets = {};
    std::optional<QString> error = {};

    // "adSets": its object elements (empty when not a list). Never throws.
    [[nodiscard]] static AdSetsForAccount fromJson(const nlohmann::ordered_json& json,
                                                   const QString& platform);
};
