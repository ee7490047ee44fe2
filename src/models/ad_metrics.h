#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The figures of a campaign, audience, ad or account; numbers sent as text or of the other
// numeric kind are converted, anything unreadable counts as absent (0 for the required ones).
struct AdMetrics {
    qint64 impressions = 0;
    qint64 clicks = 0;
    double spend = 0;
    double ctr = 0;
    double cpc = 0;
    double cpm = 0;
    std::optional<qint64> reach = {};
    std::optional<qint64> conversions = {};
    std::optional<double> frequency = {};
    std::optional<qint64> videoViews = {};
    std::optional<QString> currency = {};

    // Never throws; a value that is not an object gives zeros.
    [[nodiscard]] static AdMetrics fromJson(const nlohmann::ordered_json& json);
    // Keys in the order above; absent optional values are left out.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    friend bool operator==(const AdMetrics&, const AdMetrics&) = default;
};
