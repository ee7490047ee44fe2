#include "models/presentation_proposal_payload_v1.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

std::optional<PresentationProposalPayloadV1>
PresentationProposalPayloadV1::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    std::optional<PresentationProposalSpecV1> spec;
    if (const auto* specJson = lenientObject(json, "spec")) {
        readNested("spec", [&] { spec = PresentationProposalSpecV1::fromJson(*specJson); });
    }
    auto proposalIndexId = optionalText(json, "proposalIndexId");
    if (!spec || !proposalIndexId) {
        return std::nullopt;
    }
    return PresentationProposalPayloadV1({
        .spec = std::move(*spec),
        .proposalIndexId = std::move(*proposalIndexId),
        .disposition = optionalText(json, "disposition"),
        .summary = optionalText(json, "summary"),
        .updateArtifactId = optionalText(json, "updateArtifactId"),
        .reasoning = optionalText(json, "reasoning"),
    });
}
