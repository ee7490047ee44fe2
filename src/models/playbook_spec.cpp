#include "models/playbook_spec.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

PlaybookSpec PlaybookSpec::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    const Json* validity = lenientObject(json, "validity");
    return PlaybookSpec({
        .content = anyAsText(json, "content").value_or(QString()),
        .scope = playbookScopeFromWire(anyAsText(json, "scope")),
        .subjectId = optionalText(json, "subjectId"),
        .validity = validity ? std::optional(PlaybookValidity::fromJson(*validity)) : std::nullopt,
        .customTag = optionalText(json, "customTag"),
        .updatesNoteId = optionalText(json, "updatesNoteId"),
        .mergesIntoNoteId = optionalText(json, "mergesIntoNoteId"),
    });
}

nlohmann::ordered_json PlaybookSpec::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    const auto putNonEmptyText = [&json](const char* key, const std::optional<QString>& value) {
        if (value && !value->isEmpty()) {
            json[key] = JsonWrite::text(*value);
        }
    };
    json["content"] = JsonWrite::text(m_f.content);
    json["scope"] = JsonWrite::text(playbookScopeWire(m_f.scope));
    putNonEmptyText("subjectId", m_f.subjectId);
    if (m_f.validity) {
        json["validity"] = m_f.validity->toJson();
    }
    putNonEmptyText("customTag", m_f.customTag);
    putNonEmptyText("updatesNoteId", m_f.updatesNoteId);
    putNonEmptyText("mergesIntoNoteId", m_f.mergesIntoNoteId);
    return json;
}

PlaybookSpec PlaybookSpec::copyWith(const Changes& changes) const
{
    Fields f = m_f;
    f.content = changes.content.value_or(f.content);
    f.scope = changes.scope.value_or(f.scope);
    return PlaybookSpec(std::move(f));
}
