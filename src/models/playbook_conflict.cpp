#include "models/playbook_conflict.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

PlaybookConflict PlaybookConflict::fromJson(const nlohmann::ordered_json& json)
{
    const auto text = [&json](const char* key) {
        return JsonRead::anyAsText(json, key).value_or(QString());
    };
    return PlaybookConflict({
        .noteId = text("noteId"),
        .content = text("content"),
        .reason = text("reason"),
    });
}

nlohmann::ordered_json PlaybookConflict::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["noteId"] = JsonWrite::text(m_f.noteId);
    json["content"] = JsonWrite::text(m_f.content);
    json["reason"] = JsonWrite::text(m_f.reason);
    return json;
}
