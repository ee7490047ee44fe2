#pragma once

#include "models/ad_metrics.h"
#include "models/campaign_status.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

// One ad of an audience. The fields the ads pages read beyond these stay in `raw`.
struct Ad {
    QString id;
    QString name;
    QString platform;
    std::optional<CampaignStatus> status = {};
    std::optional<AdMetrics> metrics = {};
    // The object as the service sent it.
    std::shared_ptr<const nlohmann::ordered_json> raw = {};

    // Never throws.
    [[nodiscard]] static Ad fromJson(const nlohmann::ordered_json& json, const QString& platform);
};
