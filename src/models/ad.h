#pragma once

#include "models/ad_metrics.h"
#include "models/ad_rejection.h"
#include "models/campaign_status.h"
#include "models/media_asset.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One ad of an audience.
struct Ad {
    QString id;
    // The ad set it belongs to.
    QString audienceId;
    QString campaignId;
    // The ad's own "platform", else the one requested.
    QString platform;
    QString name;
    std::optional<CampaignStatus> status = {};
    std::optional<QString> creativeType = {};
    std::optional<QString> creativePreviewUrl = {};
    std::optional<QList<MediaAsset>> assets = {};
    std::optional<QString> destinationUrl = {};
    // As the service wrote them.
    std::optional<QString> createdAt = {};
    std::optional<QString> updatedAt = {};
    std::optional<AdMetrics> metrics = {};
    std::optional<AdRejection> rejection = {};

    // Strict texts: another type throws JsonReadError. "assets" when a list: its object elements
    // with a non-empty "url" ("type" "video" is a video, anything else an image); others are
    // dropped. "metrics" and "rejection" are read only when they are objects.
    [[nodiscard]] static Ad fromJson(const nlohmann::ordered_json& json, const QString& platform);

    // "id", "audienceId", "campaignId", "platform", "name", then each only when present:
    // "status" (its declared name, which fromJson reads back), "creativeType",
    // "creativePreviewUrl", "assets", "destinationUrl", "createdAt", "updatedAt". Metrics and
    // rejection are not written.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] CampaignStatusBucket statusBucket() const { return campaignStatusBucket(status); }
};
