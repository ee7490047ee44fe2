#include "models/strategy_draft_payload_v1.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

// The list reading of the draft's manifests: object elements that read as a manifest, in order.
template <class T> QList<T> manifestList(const nlohmann::ordered_json& json, const char* key)
{
    QList<T> result;
    JsonRead::forEachObject(json, key, [&](const nlohmann::ordered_json& element) {
        if (auto manifest = T::fromJson(element)) {
            result.append(std::move(*manifest));
        }
    });
    return result;
}

} // namespace

std::optional<StrategyDraftPayloadV1>
StrategyDraftPayloadV1::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    auto narrative = optionalText(json, "narrative");
    auto conversationId = optionalText(json, "conversationId");
    if (!narrative || !conversationId) {
        return std::nullopt;
    }
    Fields fields{
        .narrative = std::move(*narrative),
        .conversationId = std::move(*conversationId),
        .goalId = optionalText(json, "goalId"),
        .goalSummary = optionalText(json, "goalSummary"),
        .subjects = manifestList<ProposedSubjectManifest>(json, "subjects"),
        .decisions = manifestList<ProposedDecisionManifest>(
            json, find(json, "decisions") ? "decisions" : "mandates"),
        .inputStreams = manifestList<AutoProvisionedInputStreamManifest>(json, "inputStreams"),
        .playbookAttachments =
            manifestList<ProposedPlaybookAttachmentManifest>(json, "playbookAttachments"),
        .routines = manifestList<SpawnedRoutineManifest>(json, "routines"),
    };
    if (const auto* summary = strictObject(json, "summary")) {
        readNested("summary", [&] { fields.summary = ManifestSummary::fromJson(*summary); });
    }
    return StrategyDraftPayloadV1(std::move(fields));
}
