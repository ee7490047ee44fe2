#include "models/memory_note.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

using namespace JsonRead;

MemoryNote MemoryNote::fromJson(const Json& json)
{
    requireObject(json);
    (void)textFormList(json, "tags");
    (void)textFormList(json, "playbookTags");
    (void)optionalText(json, "source");
    (void)optionalText(json, "subjectId");
    // Times must be text; text that is no date reads as absent.
    (void)optionalText(json, "updatedAt");
    (void)optionalText(json, "validFrom");
    return MemoryNote(Fields{
        .id = strictText(json, "id"),
        .title = titledText(json, "title", QStringLiteral("(Untitled)")).trimmed(),
        .content = strictText(json, "content"),
        .updatedAt = lenientTime(json, "updatedAt").value_or(Timestamp::now()),
        .hasHistory = trueOnlyFlag(json, "hasHistory"),
        .validFrom = lenientTime(json, "validFrom"),
    });
}
