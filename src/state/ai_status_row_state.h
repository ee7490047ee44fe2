#pragma once

#include <QString>

// What the composer's AI status row says while the assistant drafts a direct-message reply.
enum class AiStatusRowState { idle, drafting, drafted };

// "AiStatusRowState.idle".
[[nodiscard]] QString enumText(AiStatusRowState state);
