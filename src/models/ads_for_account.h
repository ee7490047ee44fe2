#pragma once

#include "models/ad.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The ads of one audience in one ad account.
struct AdsForAccount {
    std::optional<QString> displayName = {};
    QList<Ad> ads = {};
    std::optional<QString> error = {};

    // "ads": its object elements (empty when not a list). Never throws.
    [[nodiscard]] static AdsForAccount fromJson(const nlohmann::ordered_json& json,
                                                const QString& platform);
};
