#include "models/user.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

User User::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return User({
        .id = requiredText(json, "id"),
        .email = requiredText(json, "email"),
        .name = optionalText(json, "name"),
        .phone = optionalText(json, "phone"),
        .avatar = optionalText(json, "avatar"),
        .role = optionalText(json, "role"),
        .status = optionalText(json, "status"),
        .emailVerified = optionalFlag(json, "emailVerified"),
        .phoneVerified = optionalFlag(json, "phoneVerified"),
        .onboardingStatus = optionalText(json, "onboardingStatus"),
        .createdAt = strictTime(json, "createdAt"),
        .updatedAt = strictTime(json, "updatedAt"),
    });
}

nlohmann::ordered_json User::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["id"] = JsonWrite::text(m_f.id);
    json["email"] = JsonWrite::text(m_f.email);
    json["name"] = JsonWrite::text(m_f.name);
    json["phone"] = JsonWrite::text(m_f.phone);
    json["avatar"] = JsonWrite::text(m_f.avatar);
    json["role"] = JsonWrite::text(m_f.role);
    json["status"] = JsonWrite::text(m_f.status);
    json["emailVerified"] = JsonWrite::flag(m_f.emailVerified);
    json["phoneVerified"] = JsonWrite::flag(m_f.phoneVerified);
    json["onboardingStatus"] = JsonWrite::text(m_f.onboardingStatus);
    json["createdAt"] = JsonWrite::time(m_f.createdAt);
    json["updatedAt"] = JsonWrite::time(m_f.updatedAt);
    return json;
}
