#pragma once

#include <QString>

#include <optional>

// What a transcript host tells the bubble builder about itself.
struct ChatBubbleHostConfig {
    // The conversation of the host's chat, or, before it has one, the conversation the host
    // page was opened with. Attachments opened in the artifact panel are tied to it.
    std::optional<QString> hostConversationId;
    // The signed-in user: a user bubble names its sender only when someone else sent it, and
    // only the user's own messages can be edited.
    std::optional<QString> currentUserId;
};
