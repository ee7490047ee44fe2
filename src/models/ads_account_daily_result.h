#pragma once

#include "models/ad_daily_metric.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The daily rows of one ad account; `error` is set when that account could not be read.
struct AdsAccountDailyResult {
    QList<AdDailyMetric> daily;
    std::optional<QString> error = {};

    // Never throws; entries of "daily" that are not objects are passed over.
    [[nodiscard]] static AdsAccountDailyResult fromJson(const nlohmann::ordered_json& json,
                                                        const QString& platform);
};
