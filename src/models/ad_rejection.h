#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Why a platform refused a campaign, ad set or ad.
struct AdRejection {
    QString platformReason;
    QString plainEnglish;
    std::optional<QString> suggestedAction = {};

    // Strict texts: a present value of another type throws JsonReadError.
    [[nodiscard]] static AdRejection fromJson(const nlohmann::ordered_json& json);

    friend bool operator==(const AdRejection&, const AdRejection&) = default;
};
