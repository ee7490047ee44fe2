#include "models/strategy_draft_payload_v2.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

// The reference-list reading: object elements that read as a reference, in order.
template <class T> QList<T> refList(const nlohmann::ordered_json& json, const char* key)
{
    QList<T> result;
    JsonRead::forEachObject(json, key, [&](const nlohmann::ordered_json& element) {
        if (auto ref = T::fromJson(element)) {
            result.append(std::move(*ref));
        }
    });
    return result;
}

} // namespace

std::optional<StrategyDraftPayloadV2>
StrategyDraftPayloadV2::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    auto proposedName = optionalText(json, "proposedName");
    auto proposedNarrative = optionalText(json, "proposedNarrative");
    if (!proposedName || !proposedNarrative) {
        return std::nullopt;
    }
    Fields fields{
        .proposedName = std::move(*proposedName),
        .proposedNarrative = std::move(*proposedNarrative),
        .subjects = refList<CommittedEntityRef>(json, "subjects"),
        .decisions = refList<CommittedEntityRef>(json, "decisions"),
        .routines = refList<CommittedRoutineRef>(json, "routines"),
        .playbooks = refList<CommittedEntityRef>(json, "playbooks"),
        .streams = refList<CommittedStreamRef>(json, "streams"),
    };
    if (const auto* attach = lenientObject(json, "attachToStrategy")) {
        readNested("attachToStrategy",
                   [&] { fields.attachToStrategy = CommittedEntityRef::fromJson(*attach); });
        fields.paused = trueOnlyFlag(*attach, "paused");
    }
    return StrategyDraftPayloadV2(std::move(fields));
}
