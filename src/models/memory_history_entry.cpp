#include "models/memory_history_entry.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

using namespace JsonRead;

MemoryHistoryEntry MemoryHistoryEntry::fromJson(const Json& json)
{
    requireObject(json);
    (void)optionalText(json, "id");
    (void)optionalText(json, "supersededById");
    // Times must be text; text that is no date reads as absent.
    (void)optionalText(json, "validFrom");
    (void)optionalText(json, "validUntil");
    return MemoryHistoryEntry(Fields{
        .title = strictText(json, "title").trimmed(),
        .content = strictText(json, "content"),
        .validFrom = lenientTime(json, "validFrom"),
        .validUntil = lenientTime(json, "validUntil"),
        .current = trueOnlyFlag(json, "current"),
    });
}
