#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The figures of a campaign, audience, ad or account. Numbers are read leniently: whole numbers
// and reals either way, text parsed ("12.5" is no whole number, "1,200" no number at all), and
// what does not read counts 0.
struct AdMetrics {
    qint64 impressions = 0;
    qint64 clicks = 0;
    // In the account's currency.
    double spend = 0;
    double ctr = 0;
    double cpc = 0;
    double cpm = 0;
    // Absent when the key is missing or null; a present value that does not read counts 0.
    std::optional<qint64> reach = {};
    std::optional<qint64> conversions = {};
    std::optional<double> frequency = {};
    std::optional<qint64> videoViews = {};
    // An ISO currency code; a present value that is not text throws JsonReadError.
    std::optional<QString> currency = {};

    // A value that is not an object gives zeros.
    [[nodiscard]] static AdMetrics fromJson(const nlohmann::ordered_json& json);
    // Keys in the order above; absent optional values are left out.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    friend bool operator==(const AdMetrics&, const AdMetrics&) = default;
};
