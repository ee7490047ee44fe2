#pragma once

#include "models/social_participant.h"
#include "utils/timestamp.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One message of a direct-message conversation, as the platforms' graph replies carry it.
struct SocialDMMessage {
    QString id;
    std::optional<QString> message;
    // As received.
    QString createdTime;
    std::optional<SocialParticipant> from;
    bool unsupported = false;

    // Strict: a key of the wrong type, a "from" or "to" that is not an object, or a recipient
    // that is not an object throws JsonReadError. The recipients are checked and not kept.
    [[nodiscard]] static SocialDMMessage fromJson(const nlohmann::ordered_json& json);

    // createdTime as an ISO-8601 time, or now (local) when it does not read.
    [[nodiscard]] Timestamp createdAt() const;
};
