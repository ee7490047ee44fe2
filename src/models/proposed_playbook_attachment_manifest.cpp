#include "models/proposed_playbook_attachment_manifest.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

std::optional<ProposedPlaybookAttachmentManifest>
ProposedPlaybookAttachmentManifest::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    auto proposalId = optionalText(json, "proposalId");
    auto tag = optionalText(json, "tag");
    if (!proposalId || !tag) {
        return std::nullopt;
    }
    return ProposedPlaybookAttachmentManifest({
        .proposalId = std::move(*proposalId),
        .tag = std::move(*tag),
        .title = optionalText(json, "title"),
        .reasoning = optionalText(json, "reasoning"),
    });
}
