#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One broken link to an outside service.
struct ConnectionHealthIssue {
    QString connectionId;
    QString provider;
    std::optional<QString> productKey = {};
    // "action" is "reconnect"; any other action means the account cannot be reached at all.
    bool needsReconnect = false;

    // Strict texts: another type throws JsonReadError.
    [[nodiscard]] static ConnectionHealthIssue fromJson(const nlohmann::ordered_json& json);
};
