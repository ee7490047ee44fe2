#include "models/connection_health_issue.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

ConnectionHealthIssue ConnectionHealthIssue::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return {strictText(json, "connectionId"), strictText(json, "provider"),
            optionalText(json, "productKey"),
            lenientText(json, "action") == QStringLiteral("reconnect")};
}
