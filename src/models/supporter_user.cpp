#include "models/supporter_user.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

SupporterUser SupporterUser::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return SupporterUser({
        .id = strictText(json, "id"),
        .name = strictText(json, "name"),
        .email = strictText(json, "email"),
        .phone = optionalText(json, "phone"),
        .twitterId = optionalText(json, "twitterId"),
    });
}

nlohmann::ordered_json SupporterUser::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["id"] = JsonWrite::text(m_f.id);
    json["name"] = JsonWrite::text(m_f.name);
    json["email"] = JsonWrite::text(m_f.email);
    json["phone"] = JsonWrite::text(m_f.phone);
    json["twitterId"] = JsonWrite::text(m_f.twitterId);
    return json;
}
