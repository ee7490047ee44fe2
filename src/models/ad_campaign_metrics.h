#pragma once

#include "models/ad_metrics.h"
#include "models/ad_rejection.h"
#include "models/campaign_status.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One campaign of an ad account with its figures.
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
    // As the service wrote it.
    std::optional<QString> createdAt = {};
    std::optional<AdRejection> rejection = {};
    std::optional<bool> accountLocked = {};
    std::optional<QString> accountLockReason = {};

    // Strict: a text or flag of another type, or a "metrics" that is not an object, throws
    // JsonReadError. A "rejection" that is not an object reads as none.
    [[nodiscard]] static AdCampaignMetrics fromJson(const nlohmann::ordered_json& json,
                                                    const QString& platform);
};
