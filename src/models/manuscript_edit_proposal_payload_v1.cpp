#include "models/manuscript_edit_proposal_payload_v1.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

std::optional<ManuscriptEditProposalPayloadV1>
ManuscriptEditProposalPayloadV1::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    auto proposalId = optionalText(json, "proposalId");
    auto artifactId = optionalText(json, "artifactId");
    auto documentTitle = optionalText(json, "documentTitle");
    if (!proposalId || !artifactId || !documentTitle) {
        return std::nullopt;
    }
    Fields fields{
        .proposalId = std::move(*proposalId),
        .artifactId = std::move(*artifactId),
        .documentTitle = std::move(*documentTitle),
    };
    JsonRead::forEachObject(json, "changes", [&](const Json& element) {
        if (auto change = ManuscriptChangeV1::fromJson(element)) {
            fields.changes.append(std::move(*change));
        }
    });
    fields.summary = optionalText(json, "summary");
    return ManuscriptEditProposalPayloadV1(std::move(fields));
}

nlohmann::ordered_json ManuscriptEditProposalPayloadV1::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["proposalId"] = JsonWrite::text(m_f.proposalId);
    json["artifactId"] = JsonWrite::text(m_f.artifactId);
    json["documentTitle"] = JsonWrite::text(m_f.documentTitle);
    auto changes = nlohmann::ordered_json::array();
    for (const auto& change : m_f.changes) {
        changes.push_back(change.toJson());
    }
    json["changes"] = std::move(changes);
    if (m_f.summary) {
        json["summary"] = JsonWrite::text(*m_f.summary);
    }
    return json;
}
