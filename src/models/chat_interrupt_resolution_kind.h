#pragma once

#include <QString>

#include <optional>

// How the service recorded the end of an interrupt, in declaration order. The wire string is
// the value name.
enum class ChatInterruptResolutionKind {
    answered,
    skipped,
    approved,
    declined,
    refined,
    finalized,
    refining,
    expired,
    superseded,
    blocked,
};

// The kind whose wire string equals the text exactly (case included); absent or any other text
// gives none.
[[nodiscard]] std::optional<ChatInterruptResolutionKind>
chatInterruptResolutionKindFromWire(const std::optional<QString>& text);
[[nodiscard]] QString wireString(ChatInterruptResolutionKind kind);
// "ChatInterruptResolutionKind.answered", ...
[[nodiscard]] QString enumText(ChatInterruptResolutionKind kind);
