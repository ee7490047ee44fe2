#include "models/proposed_subject_manifest.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

std::optional<ProposedSubjectManifest>
ProposedSubjectManifest::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    auto proposalId = optionalText(json, "proposalId");
    auto proposedName = optionalText(json, "proposedName");
    auto category = optionalText(json, "category");
    if (!proposalId || !proposedName || !category) {
        return std::nullopt;
    }
    Fields fields{
        .proposalId = std::move(*proposalId),
        .proposedName = std::move(*proposedName),
        .category = std::move(*category),
    };
    fields.identifiers = lenientObjectCopy(json, "identifiers");
    fields.relationship = optionalText(json, "relationship");
    fields.reasoning = optionalText(json, "reasoning");
    return ProposedSubjectManifest(std::move(fields));
}
