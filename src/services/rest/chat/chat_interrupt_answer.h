#pragma once

#include <QString>

#include <memory>
#include <optional>

class ChatResumeEvent;

// The optional parts of an answer to an interrupt of the chat, besides its action.
struct ChatInterruptAnswer {
    // Sent as the body's "resumeEvent", with the two texts below added to it.
    std::shared_ptr<const ChatResumeEvent> resumeEvent = {};
    // Sent only when not empty.
    std::optional<QString> resumeAddress = {};
    // Sent trimmed, only when something is left.
    std::optional<QString> operatorNote = {};
};
