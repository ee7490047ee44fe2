#include "models/supporter_relationship.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

std::optional<QStringList> optionalTextList(const Json& json, const char* key)
{
    if (!JsonRead::find(json, key)) {
        return std::nullopt;
    }
    return JsonRead::textList(json, key);
}

} // namespace

SupporterRelationship SupporterRelationship::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    const Timestamp now = Timestamp::now();
    return SupporterRelationship({
        .id = strictText(json, "id"),
        .leaderId = strictText(json, "leaderId"),
        .supporterId = strictText(json, "supporterId"),
        .status = SupporterStatusExtension::fromApiValue(
            strictText(json, "status", QStringLiteral("PENDING"))),
        .supportLevel = SupportLevelExtension::fromApiValue(
            strictText(json, "supportLevel", QStringLiteral("REGULAR"))),
        .subcategory = optionalText(json, "subcategory"),
        .message = optionalText(json, "message"),
        .skills = optionalTextList(json, "skills"),
        .availability = optionalText(json, "availability"),
        .confirmedAt = strictTime(json, "confirmedAt"),
        .createdAt = strictTime(json, "createdAt").value_or(now),
        .updatedAt = strictTime(json, "updatedAt").value_or(now),
    });
}

nlohmann::ordered_json SupporterRelationship::toJson() const
{
    auto json = Json::object();
    json["id"] = JsonWrite::text(m_f.id);
    json["leaderId"] = JsonWrite::text(m_f.leaderId);
    json["supporterId"] = JsonWrite::text(m_f.supporterId);
    json["status"] = JsonWrite::text(supporterStatusWire(m_f.status));
    json["supportLevel"] = JsonWrite::text(supportLevelWire(m_f.supportLevel));
    json["subcategory"] = JsonWrite::text(m_f.subcategory);
    json["message"] = JsonWrite::text(m_f.message);
    json["skills"] = JsonWrite::textList(m_f.skills);
    json["availability"] = JsonWrite::text(m_f.availability);
    json["confirmedAt"] = JsonWrite::time(m_f.confirmedAt);
    json["createdAt"] = JsonWrite::time(m_f.createdAt);
    json["updatedAt"] = JsonWrite::time(m_f.updatedAt);
    return json;
}
