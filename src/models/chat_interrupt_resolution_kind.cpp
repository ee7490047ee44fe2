#include "models/chat_interrupt_resolution_kind.h"

#include <array>

namespace {

// Indexed by the enumeration value.
constexpr std::array<const char*, 10> kNames{
    "answered",  "skipped",  "approved", "declined",   "refined",
    "finalized", "refining", "expired",  "superseded", "blocked",
};
static_assert(kNames.size() == std::size_t(ChatInterruptResolutionKind::blocked) + 1);

} // namespace

std::optional<ChatInterruptResolutionKind>
chatInterruptResolutionKindFromWire(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (*text == QLatin1String(kNames[i])) {
            return ChatInterruptResolutionKind(i);
        }
    }
    return std::nullopt;
}

QString wireString(ChatInterruptResolutionKind kind)
{
    return QLatin1String(kNames.at(std::size_t(kind)));
}

QString enumText(ChatInterruptResolutionKind kind)
{
    return QLatin1String("ChatInterruptResolutionKind.") + wireString(kind);
}
