#include "models/session_team_membership.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

// Non-empty "operatorId", else "leaderId", else empty; a non-text value under either key fails.
QString readOperatorId(const JsonRead::Json& json)
{
    QString operatorId = JsonRead::optionalText(json, "operatorId").value_or(QString());
    if (operatorId.isEmpty()) {
        operatorId = JsonRead::optionalText(json, "leaderId").value_or(QString());
    }
    return operatorId;
}

std::shared_ptr<const TeamMemberPermissions> readPermissions(const JsonRead::Json& json)
{
    const JsonRead::Json* value = JsonRead::strictObject(json, "permissions");
    if (!value) {
        return std::make_shared<const TeamMemberPermissions>();
    }
    std::shared_ptr<const TeamMemberPermissions> permissions;
    JsonRead::readNested("permissions", [&] {
        permissions =
            std::make_shared<const TeamMemberPermissions>(TeamMemberPermissions::fromJson(*value));
    });
    return permissions;
}

} // namespace

SessionTeamMembership::SessionTeamMembership(Fields fields)
    : m_f(std::move(fields))
{
    if (!m_f.permissions) {
        m_f.permissions = std::make_shared<const TeamMemberPermissions>();
    }
}

SessionTeamMembership SessionTeamMembership::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return SessionTeamMembership({
        .operatorId = readOperatorId(json),
        .leaderId = strictText(json, "leaderId"),
        .leaderName = strictText(json, "leaderName"),
        .leaderEmail = strictText(json, "leaderEmail"),
        .role = strictText(json, "role", QStringLiteral("MEMBER")),
        .isPrimary = strictFlag(json, "isPrimary", false),
        .permissions = readPermissions(json),
        .joinedAt = strictTime(json, "joinedAt").value_or(Timestamp::now()),
        .leaderIsDemoAccount = strictFlag(json, "leaderIsDemoAccount", false),
        .leaderPersonaLayoutId = optionalText(json, "leaderPersonaLayoutId"),
    });
}

nlohmann::ordered_json SessionTeamMembership::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["operatorId"] = JsonWrite::text(m_f.operatorId);
    json["leaderId"] = JsonWrite::text(m_f.leaderId);
    json["leaderName"] = JsonWrite::text(m_f.leaderName);
    json["leaderEmail"] = JsonWrite::text(m_f.leaderEmail);
    json["role"] = JsonWrite::text(m_f.role);
    json["isPrimary"] = m_f.isPrimary;
    json["permissions"] = m_f.permissions->toJson();
    json["joinedAt"] = JsonWrite::time(m_f.joinedAt);
    json["leaderIsDemoAccount"] = m_f.leaderIsDemoAccount;
    json["leaderPersonaLayoutId"] = JsonWrite::text(m_f.leaderPersonaLayoutId);
    return json;
}
