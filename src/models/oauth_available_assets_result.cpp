#include "models/oauth_available_assets_result.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

OAuthAvailableAssetsResult::OAuthAvailableAssetsResult(QList<OAuthAvailableAsset> assets,
                                                       std::optional<QString> provider,
                                                       std::optional<QString> source)
    : m_assets(std::move(assets))
    , m_provider(std::move(provider))
    , m_source(std::move(source))
{
}

OAuthAvailableAssetsResult OAuthAvailableAssetsResult::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    QList<OAuthAvailableAsset> assets;
    JsonRead::forEachObject(json, "assets", [&](const Json& element) {
        assets.append(OAuthAvailableAsset::fromJson(element));
    });
    return OAuthAvailableAssetsResult(std::move(assets), optionalText(json, "provider"),
                                      optionalText(json, "source"));
}
