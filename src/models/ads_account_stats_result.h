#pragma once

#include "models/ad_campaign_metrics.h"
#include "models/ad_metrics.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The statistics of one ad account; `error` is set when that account could not be read.
struct AdsAccountStatsResult {
    QString adAccountId;
    std::optional<QString> displayName = {};
    std::optional<AdMetrics> totalStats = {};
    QList<AdCampaignMetrics> campaigns = {};
    std::optional<QString> error = {};
    bool accountLocked = false;
    std::optional<QString> accountLockReason = {};

    // Campaigns are read with the account's own "platform", else the request's. Never throws;
    // campaign entries that are not objects are passed over.
    [[nodiscard]] static AdsAccountStatsResult fromJson(const nlohmann::ordered_json& json,
                                                        const QString& platform);
};
