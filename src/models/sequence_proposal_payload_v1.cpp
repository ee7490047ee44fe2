#include "models/sequence_proposal_payload_v1.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

std::optional<SequenceProposalPayloadV1>
SequenceProposalPayloadV1::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    std::optional<SequenceProposalSpecV1> spec;
    if (const auto* specJson = lenientObject(json, "spec")) {
        readNested("spec", [&] { spec = SequenceProposalSpecV1::fromJson(*specJson); });
    }
    auto proposalIndexId = optionalText(json, "proposalIndexId");
    if (!spec || !proposalIndexId) {
        return std::nullopt;
    }
    Fields fields{.spec = std::move(*spec), .proposalIndexId = std::move(*proposalIndexId)};
    JsonRead::forEachObject(json, "ambiguities", [&](const Json& element) {
        if (auto ambiguity = SequenceProposalAmbiguity::fromJson(element)) {
            fields.ambiguities.append(std::move(*ambiguity));
        }
    });
    fields.disposition = optionalText(json, "disposition");
    fields.reasoning = optionalText(json, "reasoning");
    return SequenceProposalPayloadV1(std::move(fields));
}
