#include "models/task_ref.h"

#include "utils/json_read.h"
#include "utils/json_read_payload.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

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
        throw JsonReadError(JsonReadError::Kind::Format, QString::fromUtf8(key),
                            QStringLiteral("nested too deep"));
    }
    return text;
}

} // namespace

TaskRef TaskRef::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    // "completionPercent" is sent too; nothing shows it, so it is not read.
    return TaskRef({
        .dependencyId = anyText(json, "dependencyId").value_or(QString()),
        .id = anyText(json, "id").value_or(QString()),
        .title = anyText(json, "title").value_or(QString()),
        .status = anyText(json, "status").value_or(QStringLiteral("PENDING")),
        .dueDate = lenientTime(json, "dueDate"),
    });
}
