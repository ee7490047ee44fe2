#include "models/project_proposal_member_link.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

std::optional<ProjectProposalMemberLink>
ProjectProposalMemberLink::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    auto memberKind = optionalText(json, "memberKind");
    auto memberId = optionalText(json, "memberId");
    auto memberName = optionalText(json, "memberName");
    if (!memberKind || !memberId || !memberName) {
        return std::nullopt;
    }
    return ProjectProposalMemberLink({
        .memberKind = std::move(*memberKind),
        .memberId = std::move(*memberId),
        .memberName = std::move(*memberName),
        .role = optionalText(json, "role"),
    });
}

nlohmann::ordered_json ProjectProposalMemberLink::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["memberKind"] = JsonWrite::text(m_f.memberKind);
    json["memberId"] = JsonWrite::text(m_f.memberId);
    json["memberName"] = JsonWrite::text(m_f.memberName);
    if (m_f.role) {
        json["role"] = JsonWrite::text(*m_f.role);
    }
    return json;
}
