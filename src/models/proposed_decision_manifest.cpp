#include "models/proposed_decision_manifest.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

std::optional<ProposedDecisionManifest>
ProposedDecisionManifest::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    auto proposalId = optionalText(json, "proposalId");
    auto name = optionalText(json, "name");
    auto templateKey = optionalText(json, "templateKey");
    if (!proposalId || !name || !templateKey) {
        return std::nullopt;
    }
    Fields fields{
        .proposalId = std::move(*proposalId),
        .name = std::move(*name),
        .templateKey = std::move(*templateKey),
        .subjectProposalIds = JsonRead::textElements(json, "subjectProposalIds"),
    };
    JsonRead::forEachObject(json, "actions", [&](const Json& element) {
        if (auto action = ProposedActionManifest::fromJson(element)) {
            fields.actions.append(std::move(*action));
        }
    });
    QStringList boundTo = JsonRead::textElements(json, "boundTo");
    if (!boundTo.isEmpty()) {
        fields.boundTo = std::move(boundTo);
    }
    fields.priority = optionalText(json, "priority");
    if (const auto* cadence = strictObject(json, "cadence")) {
        readNested("cadence", [&] { fields.cadence = ManifestCadence::fromJson(*cadence); });
    }
    if (const auto* sufficiency = strictObject(json, "sufficiency")) {
        readNested("sufficiency",
                   [&] { fields.sufficiency = SufficiencyAssessment::fromJson(*sufficiency); });
    }
    fields.reasoning = optionalText(json, "reasoning");
    return ProposedDecisionManifest(std::move(fields));
}
