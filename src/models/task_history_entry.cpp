#include "models/task_history_entry.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

} // namespace

TaskHistoryEntry TaskHistoryEntry::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    // "id", "taskId" and "userId" are sent too and not kept.
    return TaskHistoryEntry({
        .userName = anyAsText(json, "userName"),
        .changeType = anyAsText(json, "changeType").value_or(QString()),
        .oldValue = anyCopy(json, "oldValue"),
        .newValue = anyCopy(json, "newValue"),
        .comment = anyAsText(json, "comment"),
        .createdAt = strictTime(json, "createdAt").value_or(Timestamp::now()),
    });
}
