#include "models/chat_entity_changed_sse_event.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

std::optional<ChatEntityChangedSseEvent>
ChatEntityChangedSseEvent::fromJson(const nlohmann::ordered_json& json)
{
    auto entityKind = JsonRead::optionalText(json, "entityKind");
    const auto* ids = JsonRead::find(json, "entityIds");
    if (!entityKind || !ids || !ids->is_array()) {
        return std::nullopt;
    }
    return ChatEntityChangedSseEvent(std::move(*entityKind),
                                     JsonRead::textElements(json, "entityIds"));
}
