#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

// One person or page taking part in a direct-message conversation.
struct SocialParticipant {
    QString id;
    QString name = QStringLiteral("Unknown");

    // "id"; "name", else "username", else "Unknown". Strict texts: another type throws
    // JsonReadError.
    [[nodiscard]] static SocialParticipant fromJson(const nlohmann::ordered_json& json);
};
