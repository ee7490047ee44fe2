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
    // The account's own "platform", else the one requested.
    QString platform;
    std::optional<AdMetrics> totalStats = {};
    QList<AdCampaignMetrics> campaigns = {};
    std::optional<QString> error = {};
    std::optional<bool> accountLocked = {};
    std::optional<QString> accountLockReason = {};

    // Strict: a key of another type, a "campaigns" that is not a list of objects, or a campaign
    // that does not read throws JsonReadError. Campaigns get the account's platform.
    [[nodiscard]] static AdsAccountStatsResult fromJson(const nlohmann::ordered_json& json,
                                                        const QString& platform);
};
