#pragma once

#include "models/ad.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The ads of one audience in one ad account.
struct AdsForAccount {
    std::optional<QString> adAccountId = {};
    std::optional<QString> displayName = {};
    QList<Ad> ads = {};
    std::optional<QString> error = {};
    std::optional<bool> hasMore = {};
    // Where the next page starts.
    std::optional<QString> cursor = {};

    // "ads": its object elements (none when it is not a list). Strict texts and flag: another
    // type throws JsonReadError, as does an ad that does not read.
    [[nodiscard]] static AdsForAccount fromJson(const nlohmann::ordered_json& json,
                                                const QString& platform);
};
