#include "models/digest.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

Digest Digest::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return Digest({
        .id = strictText(json, "id"),
        .userId = strictText(json, "userId"),
        .digestType = strictText(json, "digestType", QStringLiteral("MORNING")),
        .content = strictText(json, "content"),
        .audioUrl = optionalText(json, "audioUrl"),
        .summary = optionalText(json, "summary"),
        .createdAt = strictTime(json, "createdAt").value_or(Timestamp::now()),
        .updatedAt = strictTime(json, "updatedAt"),
    });
}

nlohmann::ordered_json Digest::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = JsonWrite::text(m_f.id);
    json["userId"] = JsonWrite::text(m_f.userId);
    json["digestType"] = JsonWrite::text(m_f.digestType);
    json["content"] = JsonWrite::text(m_f.content);
    json["audioUrl"] = JsonWrite::text(m_f.audioUrl);
    json["summary"] = JsonWrite::text(m_f.summary);
    json["createdAt"] = JsonWrite::time(m_f.createdAt);
    json["updatedAt"] = JsonWrite::time(m_f.updatedAt);
    return json;
}
