#include "models/subject.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

Subject Subject::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return Subject({
        .id = anyAsText(json, "id").value_or(QString()),
        .name = strictText(json, "name"),
        .category = strictText(json, "category", QStringLiteral("OTHER")),
        .canonicalId = optionalText(json, "canonicalId"),
        .metadata = strictObjectCopy(json, "metadata"),
        .aliases = lenientTextFormList(json, "aliases"),
    });
}

nlohmann::ordered_json Subject::toJson() const
{
    using Json = nlohmann::ordered_json;
    auto json = Json::object();
    json["id"] = JsonWrite::text(m_f.id);
    json["name"] = JsonWrite::text(m_f.name);
    json["category"] = JsonWrite::text(m_f.category);
    json["canonicalId"] = JsonWrite::text(m_f.canonicalId);
    json["metadata"] = m_f.metadata ? *m_f.metadata : Json();
    json["aliases"] = JsonWrite::textList(m_f.aliases);
    return json;
}
