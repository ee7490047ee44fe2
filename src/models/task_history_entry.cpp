#include "models/task_history_entry.h"

#include "utils/json_read.h"
#include "utils/json_read_payload.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

JsonReadError tooDeep(const char* key)
{
    return {JsonReadError::Kind::Format, QString::fromUtf8(key), QStringLiteral("nested too deep")};
}

// JsonRead::anyAsText, except that a value nested too deep to turn into text without exhausting
// the stack is a format error.
std::optional<QString> anyText(const Json& json, const char* key)
{
    const Json* value = JsonRead::find(json, key);
    if (!value) {
        return std::nullopt;
    }
    std::optional<QString> text = PayloadRead::textForm(*value);
    if (!text) {
        throw tooDeep(key);
    }
    return text;
}

// A copy of any present value. Copying recurses once per level, hence the depth check.
std::shared_ptr<const Json> anyValue(const Json& json, const char* key)
{
    const Json* value = JsonRead::find(json, key);
    if (!value) {
        return nullptr;
    }
    if (!PayloadRead::nestsWithin(*value)) {
        throw tooDeep(key);
    }
    return std::make_shared<const Json>(*value);
}

} // namespace

TaskHistoryEntry TaskHistoryEntry::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    // "id", "taskId" and "userId" are sent too and not kept.
    return TaskHistoryEntry({
        .userName = anyText(json, "userName"),
        .changeType = anyText(json, "changeType").value_or(QString()),
        .oldValue = anyValue(json, "oldValue"),
        .newValue = anyValue(json, "newValue"),
        .comment = anyText(json, "comment"),
        .createdAt = strictTime(json, "createdAt").value_or(Timestamp::now()),
    });
}
