#pragma once

#include "models/ad_daily_metric.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The daily rows of one ad account; `error` is set when that account could not be read.
struct AdsAccountDailyResult {
    QString adAccountId;
    std::optional<QString> displayName = {};
    QList<AdDailyMetric> daily;
    std::optional<QString> error = {};

    // Strict: a key of another type, a "daily" that is not a list of objects, or a day that does
    // not read throws JsonReadError. Each day gets the platform passed in.
    [[nodiscard]] static AdsAccountDailyResult fromJson(const nlohmann::ordered_json& json,
                                                        const QString& platform);
};
