#pragma once

#include "models/chat_payload_kind.h"
#include "models/chat_resume_event.h"
#include "models/message.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

class QWidget;
struct HitlPayloadController;

// Draws the body of a kind's approval card from the interrupt message (with any restored edits
// merged into its payload); `context` is the widget the body will live in.
using PayloadRenderFn = std::function<QWidget*(QWidget* context, const Message& message,
                                               HitlPayloadController& controller)>;
// Turns the user's answer into the event that resumes the run. Does no input or output and
// never changes the message.
using PayloadComposeFn = std::function<std::shared_ptr<const ChatResumeEvent>(
    QWidget* context, const Message& message, HitlPayloadController& controller)>;

// Puts one saved draft entry (the item as the kind's confirm event sent it) back into the
// payload item it came from, so that the body shows the user's edits; returns the item to draw.
using PayloadRestoreFn = std::function<nlohmann::ordered_json(const nlohmann::ordered_json& item,
                                                              const nlohmann::ordered_json& saved)>;

// A kind's body and answer composers.
struct PayloadKindEntry {
    PayloadRenderFn render;
    PayloadComposeFn confirmEvent;
    // Never empty in a registered entry.
    PayloadComposeFn cancelEvent;
    // Empty for the kinds whose items carry their fields under "spec": the saved entry's keys
    // are laid over that map.
    PayloadRestoreFn restoreEdits = {};
};

// A kind with its entry, as a kind that describes itself hands them to the registry (an empty
// cancelEvent is the registry's default).
struct DescribedPayloadKind {
    ChatPayloadKind kind;
    PayloadKindEntry entry;
};
