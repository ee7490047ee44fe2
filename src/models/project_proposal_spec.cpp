#include "models/project_proposal_spec.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

std::optional<ProjectProposalSpec> ProjectProposalSpec::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    auto name = optionalText(json, "name");
    if (!name) {
        return std::nullopt;
    }
    Fields fields{
        .name = std::move(*name),
        .brief = optionalText(json, "brief"),
        .targetDate = optionalText(json, "targetDate"),
    };
    JsonRead::forEachObject(json, "initialMemberLinks", [&](const Json& element) {
        if (auto link = ProjectProposalMemberLink::fromJson(element)) {
            fields.initialMemberLinks.append(std::move(*link));
        }
    });
    return ProjectProposalSpec(std::move(fields));
}

nlohmann::ordered_json ProjectProposalSpec::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["name"] = JsonWrite::text(m_f.name);
    if (m_f.brief) {
        json["brief"] = JsonWrite::text(*m_f.brief);
    }
    if (m_f.targetDate) {
        json["targetDate"] = JsonWrite::text(*m_f.targetDate);
    }
    auto links = nlohmann::ordered_json::array();
    for (const auto& link : m_f.initialMemberLinks) {
        links.push_back(link.toJson());
    }
    json["initialMemberLinks"] = std::move(links);
    return json;
}

ProjectProposalSpec ProjectProposalSpec::copyWith(std::optional<QString> name) const
{
    Fields fields = m_f;
    if (name) {
        fields.name = std::move(*name);
    }
    return ProjectProposalSpec(std::move(fields));
}
