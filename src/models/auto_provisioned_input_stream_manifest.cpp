#include "models/auto_provisioned_input_stream_manifest.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

std::optional<AutoProvisionedInputStreamManifest>
AutoProvisionedInputStreamManifest::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    const char* decisionKey = find(json, "derivedFromDecisionProposalId")
                                  ? "derivedFromDecisionProposalId"
                                  : "derivedFromMandateProposalId";
    auto decisionId = optionalText(json, decisionKey);
    auto provider = optionalText(json, "provider");
    auto observationKind = optionalText(json, "observationKind");
    const auto cadenceMinutes = JsonRead::truncatedNumber(json, "cadenceMinutes");
    if (!decisionId || !provider || !observationKind || !cadenceMinutes) {
        return std::nullopt;
    }
    Fields fields{
        .derivedFromDecisionProposalId = std::move(*decisionId),
        .provider = std::move(*provider),
        .observationKind = std::move(*observationKind),
        .cadenceMinutes = *cadenceMinutes,
    };
    if (const auto* sufficiency = strictObject(json, "sufficiency")) {
        readNested("sufficiency",
                   [&] { fields.sufficiency = SufficiencyAssessment::fromJson(*sufficiency); });
    }
    return AutoProvisionedInputStreamManifest(std::move(fields));
}
