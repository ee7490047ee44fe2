#include "models/playbook_validity.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

PlaybookValidity PlaybookValidity::fromJson(const nlohmann::ordered_json& json)
{
    return {JsonRead::lenientTime(json, "from"), JsonRead::lenientTime(json, "until")};
}

nlohmann::ordered_json PlaybookValidity::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    if (m_from) {
        json["from"] = JsonWrite::time(*m_from);
    }
    if (m_until) {
        json["until"] = JsonWrite::time(*m_until);
    }
    return json;
}
