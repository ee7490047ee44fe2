#include "models/task_progress_note_preview.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

} // namespace

TaskProgressNotePreview TaskProgressNotePreview::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    QString comment = anyAsText(json, "comment").value_or(QString());
    (void)strictTime(json, "createdAt");
    return TaskProgressNotePreview(std::move(comment));
}
