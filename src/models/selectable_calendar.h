#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One calendar of a connected outside calendar account, and whether it is synced.
struct SelectableCalendar {
    QString vendorCalendarId;
    QString displayName;
    bool isPrimary = false;
    bool canEdit = true;
    bool selected = false;
    std::optional<QString> streamStatus = {};

    // Absent stream status, or "ACTIVE".
    [[nodiscard]] bool isHealthy() const;

    // Absent keys take their defaults; a present value of the wrong type (the text "true" for a
    // flag, a number for a text) throws JsonReadError.
    [[nodiscard]] static SelectableCalendar fromJson(const nlohmann::ordered_json& json);
};
