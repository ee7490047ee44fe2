#include "models/routine_proposal_payload_v1.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

std::optional<RoutineProposalPayloadV1>
RoutineProposalPayloadV1::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    std::optional<RoutineProposalSpecV1> spec;
    if (const auto* specJson = lenientObject(json, "spec")) {
        readNested("spec", [&] { spec = RoutineProposalSpecV1::fromJson(*specJson); });
    }
    auto proposalIndexId = optionalText(json, "proposalIndexId");
    if (!spec || !proposalIndexId) {
        return std::nullopt;
    }
    Fields fields{.spec = std::move(*spec), .proposalIndexId = std::move(*proposalIndexId)};
    JsonRead::forEachObject(json, "ambiguities", [&](const Json& element) {
        if (auto ambiguity = RoutineProposalAmbiguity::fromJson(element)) {
            fields.ambiguities.append(std::move(*ambiguity));
        }
    });
    if (optionalText(json, "disposition") == QLatin1String(kAdjustExisting)) {
        fields.disposition = QLatin1String(kAdjustExisting);
    }
    fields.reasoning = optionalText(json, "reasoning");
    fields.existingRoutineId = optionalText(json, "existingRoutineId");
    fields.existingRoutineName = optionalText(json, "existingRoutineName");
    fields.adjustmentNote = optionalText(json, "adjustmentNote");
    return RoutineProposalPayloadV1(std::move(fields));
}
