#include "models/supporter_of.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

SupporterOf::SupporterOf(QString operatorId)
    : m_operatorId(std::move(operatorId))
{
}

SupporterOf SupporterOf::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    return SupporterOf(JsonRead::strictText(json, "operatorId"));
}

nlohmann::ordered_json SupporterOf::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["operatorId"] = JsonWrite::text(m_operatorId);
    return json;
}
