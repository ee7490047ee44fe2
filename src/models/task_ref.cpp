#include "models/task_ref.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

} // namespace

TaskRef TaskRef::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    // "completionPercent" is sent too; nothing shows it, so it is not read.
    return TaskRef({
        .dependencyId = anyAsText(json, "dependencyId").value_or(QString()),
        .id = anyAsText(json, "id").value_or(QString()),
        .title = anyAsText(json, "title").value_or(QString()),
        .status = anyAsText(json, "status").value_or(QStringLiteral("PENDING")),
        .dueDate = lenientTime(json, "dueDate"),
    });
}
