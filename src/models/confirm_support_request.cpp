#include "models/confirm_support_request.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

nlohmann::ordered_json ConfirmSupportRequest::toJson() const
{
    using Json = nlohmann::ordered_json;
    auto json = Json::object();
    json["cardId"] = JsonWrite::text(m_f.cardId);
    json["supportLevel"] = JsonWrite::text(supportLevelWire(m_f.supportLevel));
    json["subcategory"] = JsonWrite::text(m_f.subcategory);
    json["message"] = JsonWrite::text(m_f.message);
    Json skills = nullptr;
    if (m_f.skills) {
        skills = Json::array();
        for (const QString& skill : *m_f.skills) {
            skills.push_back(JsonWrite::text(skill));
        }
    }
    json["skills"] = std::move(skills);
    json["availability"] = JsonWrite::text(m_f.availability);
    return json;
}
