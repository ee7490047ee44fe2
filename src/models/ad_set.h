#pragma once

#include "models/ad_metrics.h"
#include "models/campaign_status.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

// One audience (ad set) of a campaign. The rejection is kept as the service sent it.
struct AdSet {
    QString id;
    QString name;
    QString platform;
    std::optional<CampaignStatus> status = {};
    std::optional<double> dailyBudget = {};
    std::optional<double> lifetimeBudget = {};
    std::optional<QString> optimizationGoal = {};
    std::optional<AdMetrics> metrics = {};
    std::shared_ptr<const nlohmann::ordered_json> rejection = {};

    // Never throws.
    [[nodiscard]] static AdSet fromJson(const nlohmann::ordered_json& json,
                                        const QString& platform);
};
