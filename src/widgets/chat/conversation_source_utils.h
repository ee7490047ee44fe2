#pragma once

#include "models/api_enums.h"

#include <QString>

#include <optional>

// The icon of a conversation's source.
class ConversationSourceUtils final {
public:
    ConversationSourceUtils() = delete;

    // The asset path of the source's icon; nothing where the caller shows its default.
    [[nodiscard]] static std::optional<QString> assetFor(ConversationSource source);
};
