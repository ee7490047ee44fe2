#pragma once

#include "models/social_dm_message.h"

#include <QList>

#include <nlohmann/json_fwd.hpp>

// One page of messages of a direct-message conversation. The paging cursor is checked and not
// kept: callers read one page.
struct SocialMessagesResponse {
    QList<SocialDMMessage> data;

    // The messages of "data" (none when absent or null). Throws JsonReadError for a "data" that
    // is not a list of objects, a message that does not read, or malformed paging.
    [[nodiscard]] static SocialMessagesResponse fromJson(const nlohmann::ordered_json& json);
};
