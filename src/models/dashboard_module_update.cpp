#include "models/dashboard_module_update.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

DashboardModuleUpdate DashboardModuleUpdate::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    DashboardModuleUpdate update;
    update.module = JsonRead::requiredText(json, "module");
    update.shapeId = JsonRead::optionalText(json, "shapeId");
    update.data = JsonRead::strictObjectCopy(json, "data");
    if (!update.data) {
        throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("data"),
                            QStringLiteral("missing"));
    }
    update.hash = JsonRead::strictText(json, "hash");
    const auto computedAt = JsonRead::strictTime(json, "computedAt");
    if (!computedAt) {
        throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("computedAt"),
                            QStringLiteral("missing"));
    }
    update.computedAt = *computedAt;
    return update;
}
