#include "models/oauth_connection.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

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
    (void)optionalText(json, "scope");
    (void)optionalText(json, "expiresAt");
    (void)optionalText(json, "lastUpdated");
    (void)JsonRead::truncatedNumber(json, "assetCount");
    return OAuthConnection(strictText(json, "provider"), trueOnlyFlag(json, "connected"),
                           trueOnlyFlag(json, "pendingSelection"));
}
