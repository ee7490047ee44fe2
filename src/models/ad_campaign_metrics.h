#pragma once

#include "models/ad_metrics.h"
#include "models/campaign_status.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

// One campaign of an ad account with its figures. The rejection is kept as the service sent it.
struct AdCampaignMetrics {
    QString id;
    QString name;
    // The platform name given by the caller ("meta", "google", "linkedin").
    QString platform;
    AdMetrics metrics;
    std::optional<QString> adAccountId = {};
    std::optional<QString> adAccountName = {};
    std::optional<CampaignStatus> status = {};
    std::optional<QString> objective = {};
    std::optional<QString> createdAt = {};
    std::shared_ptr<const nlohmann::ordered_json> rejection = {};
    bool accountLocked = false;
    std::optional<QString> accountLockReason = {};

    // Never throws: values of another type read as absent.
    [[nodiscard]] static AdCampaignMetrics fromJson(const nlohmann::ordered_json& json,
                                                    const QString& platform);
};
