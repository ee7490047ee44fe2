#include "models/ad.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

std::optional<MediaAsset> adAssetFromJson(const Json& json)
{
    using namespace JsonRead;
    const std::optional<QString> url = optionalText(json, "url");
    const std::optional<QString> type = optionalText(json, "type");
    const std::optional<QString> thumbnailUrl = optionalText(json, "thumbnailUrl");
    const std::optional<double> aspectRatio = optionalNumber(json, "aspectRatio");
    if (!url || url->isEmpty()) {
        return std::nullopt;
    }
    return MediaAsset{type == QStringLiteral("video") ? MediaAssetType::video
                                                      : MediaAssetType::image,
                      *url, thumbnailUrl, aspectRatio};
}

void adPutIfPresent(Json& json, const char* key, const std::optional<QString>& value)
{
    if (value) {
        json[key] = JsonWrite::text(*value);
    }
}

} // namespace

Ad Ad::fromJson(const Json& json, const QString& platform)
{
    using namespace JsonRead;
    requireObject(json);
    Ad ad;
    ad.id = strictText(json, "id");
    ad.audienceId = strictText(json, "audienceId");
    ad.campaignId = strictText(json, "campaignId");
    ad.platform = strictText(json, "platform", platform);
    ad.name = strictText(json, "name");
    ad.status = parseCampaignStatus(optionalText(json, "status"));
    ad.creativeType = optionalText(json, "creativeType");
    ad.creativePreviewUrl = optionalText(json, "creativePreviewUrl");
    if (const Json* assets = find(json, "assets"); assets && assets->is_array()) {
        QList<MediaAsset> read;
        forEachObject(json, "assets", [&](const Json& element) {
            if (auto asset = adAssetFromJson(element)) {
                read.append(std::move(*asset));
            }
        });
        ad.assets = std::move(read);
    }
    ad.destinationUrl = optionalText(json, "destinationUrl");
    ad.createdAt = optionalText(json, "createdAt");
    ad.updatedAt = optionalText(json, "updatedAt");
    if (const auto* metrics = lenientObject(json, "metrics")) {
        readNested("metrics", [&] { ad.metrics = AdMetrics::fromJson(*metrics); });
    }
    if (const auto* rejection = lenientObject(json, "rejection")) {
        readNested("rejection", [&] { ad.rejection = AdRejection::fromJson(*rejection); });
    }
    return ad;
}

Json Ad::toJson() const
{
    Json json = Json::object();
    json["id"] = JsonWrite::text(id);
    json["audienceId"] = JsonWrite::text(audienceId);
    json["campaignId"] = JsonWrite::text(campaignId);
    json["platform"] = JsonWrite::text(platform);
    json["name"] = JsonWrite::text(name);
    if (status) {
        json["status"] = JsonWrite::text(campaignStatusName(*status));
    }
    adPutIfPresent(json, "creativeType", creativeType);
    adPutIfPresent(json, "creativePreviewUrl", creativePreviewUrl);
    if (assets) {
        Json list = Json::array();
        for (const MediaAsset& asset : *assets) {
            Json item = Json::object();
            item["type"] = asset.type == MediaAssetType::video ? "video" : "image";
            item["url"] = JsonWrite::text(asset.url);
            adPutIfPresent(item, "thumbnailUrl", asset.thumbnailUrl);
            if (asset.aspectRatio) {
                item["aspectRatio"] = *asset.aspectRatio;
            }
            list.push_back(std::move(item));
        }
        json["assets"] = std::move(list);
    }
    adPutIfPresent(json, "destinationUrl", destinationUrl);
    adPutIfPresent(json, "createdAt", createdAt);
    adPutIfPresent(json, "updatedAt", updatedAt);
    return json;
}
