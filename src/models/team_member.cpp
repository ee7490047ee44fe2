#include "models/team_member.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

} // namespace

TeamMember TeamMember::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    const Timestamp now = Timestamp::now();
    return TeamMember({
        .id = strictText(json, "id"),
        .userId = strictText(json, "userId"),
        .name = strictText(json, "name"),
        .email = strictText(json, "email"),
        .phone = optionalText(json, "phone"),
        .avatar = optionalText(json, "avatar"),
        .introduction = optionalText(json, "introduction"),
        .smLinks = JsonRead::strictObjectCopy(json, "smLinks"),
        .languages = JsonRead::strictListCopy(json, "languages"),
        .onboardingStatus = strictText(json, "onboardingStatus", QStringLiteral("PENDING")),
        .twitterId = optionalText(json, "twitterId"),
        .role = strictText(json, "role", QStringLiteral("MEMBER")),
        .isPrimary = strictFlag(json, "isPrimary"),
        .joinedAt = strictTime(json, "joinedAt"),
        .status = strictText(json, "status", QStringLiteral("ACTIVE")),
        .createdAt = strictTime(json, "createdAt").value_or(now),
        .updatedAt = strictTime(json, "updatedAt").value_or(now),
    });
}

nlohmann::ordered_json TeamMember::toJson() const
{
    auto json = Json::object();
    json["id"] = JsonWrite::text(m_f.id);
    json["userId"] = JsonWrite::text(m_f.userId);
    json["name"] = JsonWrite::text(m_f.name);
    json["email"] = JsonWrite::text(m_f.email);
    json["phone"] = JsonWrite::text(m_f.phone);
    json["avatar"] = JsonWrite::text(m_f.avatar);
    json["introduction"] = JsonWrite::text(m_f.introduction);
    json["smLinks"] = m_f.smLinks ? *m_f.smLinks : Json();
    json["languages"] = m_f.languages ? *m_f.languages : Json();
    json["onboardingStatus"] = JsonWrite::text(m_f.onboardingStatus);
    json["twitterId"] = JsonWrite::text(m_f.twitterId);
    json["role"] = JsonWrite::text(m_f.role);
    json["isPrimary"] = m_f.isPrimary;
    json["joinedAt"] = JsonWrite::time(m_f.joinedAt);
    json["status"] = JsonWrite::text(m_f.status);
    json["createdAt"] = JsonWrite::time(m_f.createdAt);
    json["updatedAt"] = JsonWrite::time(m_f.updatedAt);
    return json;
}
