#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

// One day of one ad account.
struct AdDailyMetric {
    // "yyyy-MM-dd"; empty when absent.
    QString date;
    QString platform;
    qint64 impressions = 0;
    qint64 clicks = 0;
    double spend = 0;

    // "date" is strict text (another type throws JsonReadError); the figures are lenient.
    [[nodiscard]] static AdDailyMetric fromJson(const nlohmann::ordered_json& json,
                                                const QString& platform);

    friend bool operator==(const AdDailyMetric&, const AdDailyMetric&) = default;
};
