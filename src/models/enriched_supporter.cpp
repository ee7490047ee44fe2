#include "models/enriched_supporter.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

EnrichedSupporter EnrichedSupporter::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    SupporterRelationship relationship = SupporterRelationship::fromJson(json);
    std::optional<SupporterUser> supporter = object<SupporterUser>(json, "supporter");
    return EnrichedSupporter({
        .relationship = std::move(relationship),
        .supporter = supporter ? std::move(*supporter)
                               : SupporterUser::fromJson(nlohmann::ordered_json::object()),
        .tags = textList(json, "tags"),
    });
}

nlohmann::ordered_json EnrichedSupporter::toJson() const
{
    auto json = m_f.relationship.toJson();
    json["supporter"] = m_f.supporter.toJson();
    auto tags = nlohmann::ordered_json::array();
    for (const QString& tag : m_f.tags) {
        tags.push_back(JsonWrite::text(tag));
    }
    json["tags"] = std::move(tags);
    return json;
}
