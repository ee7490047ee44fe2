#include "models/dashboard_module_update.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

// Every field checked as fromJson documents, and read but "data" (an object there).
DashboardModuleUpdate dashboardUpdateFields(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    DashboardModuleUpdate update;
    update.module = JsonRead::requiredText(json, "module");
    update.shapeId = JsonRead::optionalText(json, "shapeId");
    const nlohmann::ordered_json* data = JsonRead::strictObject(json, "data");
    if (!data) {
        throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("data"),
                            QStringLiteral("missing"));
    }
    JsonRead::requireWithinDepth(*data, "data");
    update.hash = JsonRead::strictText(json, "hash");
    const auto computedAt = JsonRead::strictTime(json, "computedAt");
    if (!computedAt) {
        throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("computedAt"),
                            QStringLiteral("missing"));
    }
    update.computedAt = *computedAt;
    return update;
}

} // namespace

DashboardModuleUpdate DashboardModuleUpdate::fromJson(const nlohmann::ordered_json& json)
{
    DashboardModuleUpdate update = dashboardUpdateFields(json);
    update.data = std::make_shared<const nlohmann::ordered_json>(json.at("data"));
    return update;
}

DashboardModuleUpdate DashboardModuleUpdate::fromJson(nlohmann::ordered_json&& json)
{
    DashboardModuleUpdate update = dashboardUpdateFields(json);
    // Taken over rather than copied: an event's data is most of it.
    update.data = std::make_shared<const nlohmann::ordered_json>(std::move(json.at("data")));
    return update;
}
