#pragma once

#include "models/social_conversation.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One page of direct-message conversations of one inbox. The paging cursor is checked and not
// kept: callers read one page.
struct SocialConversationsResponse {
    QList<SocialConversation> data;

    // The conversations of "data" (none when absent or null), each tagged with the page id, the
    // platform and the Instagram account. Throws JsonReadError as SocialMessagesResponse does.
    [[nodiscard]] static SocialConversationsResponse
    fromJson(const nlohmann::ordered_json& json, const QString& pageId, const QString& platform,
             const std::optional<QString>& sourceIgAccountId = std::nullopt);
};
