#pragma once

#include "models/ad_metrics.h"
#include "models/ad_rejection.h"
#include "models/campaign_status.h"
#include "models/json_object.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One audience (ad set) of a campaign.
struct AdSet {
    QString id;
    std::optional<QString> campaignId = {};
    // The ad set's own "platform", else the one requested.
    QString platform;
    QString name;
    std::optional<CampaignStatus> status = {};
    std::optional<double> dailyBudget = {};
    std::optional<double> lifetimeBudget = {};
    std::optional<QString> bidStrategy = {};
    std::optional<double> bidAmount = {};
    std::optional<QString> optimizationGoal = {};
    std::optional<QString> billingEvent = {};
    // As the service wrote them.
    std::optional<QString> startTime = {};
    std::optional<QString> endTime = {};
    std::optional<QString> createdAt = {};
    std::optional<QString> updatedAt = {};
    std::optional<JsonObject> targeting = {};
    std::optional<AdMetrics> metrics = {};
    std::optional<AdRejection> rejection = {};

    // Strict texts (another type throws JsonReadError); budgets and bid are numbers or text
    // holding one, else absent; "targeting", "metrics" and "rejection" are read only when they
    // are objects.
    [[nodiscard]] static AdSet fromJson(const nlohmann::ordered_json& json,
                                        const QString& platform);
};
