#include "models/oauth_connection.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

std::optional<Timestamp> oauthConnectionTime(const nlohmann::ordered_json& json, const char* key)
{
    const std::optional<QString> text = JsonRead::optionalText(json, key);
    return text ? Timestamp::parseIso8601(*text) : std::nullopt;
}

} // namespace

OAuthConnection::OAuthConnection(QString provider, bool connected, bool pendingSelection)
    : m_provider(std::move(provider))
    , m_connected(connected)
    , m_pendingSelection(pendingSelection)
{
}

OAuthConnection OAuthConnection::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    OAuthConnection connection(strictText(json, "provider"), trueOnlyFlag(json, "connected"),
                               trueOnlyFlag(json, "pendingSelection"));
    connection.m_details.scope = optionalText(json, "scope");
    connection.m_details.expiresAt = oauthConnectionTime(json, "expiresAt");
    connection.m_details.lastUpdated = oauthConnectionTime(json, "lastUpdated");
    connection.m_details.assetCount = optionalInt(json, "assetCount");
    return connection;
}
