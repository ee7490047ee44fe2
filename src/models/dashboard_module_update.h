#pragma once

#include "utils/timestamp.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

// One module of the dashboard as a "module-update" event carries it. Immutable.
struct DashboardModuleUpdate {
    QString module;
    std::optional<QString> shapeId;
    // An object; the data the card providers read.
    std::shared_ptr<const nlohmann::ordered_json> data;
    // The module's content hash; empty when the service sent none.
    QString hash;
    Timestamp computedAt;

    // "module" (text), "data" (object) and "computedAt" (ISO-8601 text) are required,
    // "shapeId" and "hash" texts when present; anything else throws JsonReadError.
    [[nodiscard]] static DashboardModuleUpdate fromJson(const nlohmann::ordered_json& json);
    // The same, taking the data over from `json` instead of copying it.
    [[nodiscard]] static DashboardModuleUpdate fromJson(nlohmann::ordered_json&& json);
};
