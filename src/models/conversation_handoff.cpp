#include "models/conversation_handoff.h"

ConversationHandoff ConversationHandoff::fromExtra(const std::any& extra)
{
    if (const auto* handoff = std::any_cast<ConversationHandoff>(&extra)) {
        return *handoff;
    }
    if (const auto* attachments = std::any_cast<QList<Attachment>>(&extra)) {
        return {*attachments, std::nullopt, std::nullopt};
    }
    return {};
}
