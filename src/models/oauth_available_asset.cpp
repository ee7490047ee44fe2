#include "models/oauth_available_asset.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

OAuthAvailableAsset::OAuthAvailableAsset(QString id, QString name, bool attached)
    : m_id(std::move(id))
    , m_name(std::move(name))
    , m_attached(attached)
{
}

OAuthAvailableAsset OAuthAvailableAsset::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return OAuthAvailableAsset(anyAsText(json, "id").value_or(QString()),
                               JsonRead::titledText(json, "name", QStringLiteral("Untitled page")),
                               trueOnlyFlag(json, "attached"));
}
