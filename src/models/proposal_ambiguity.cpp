#include "models/proposal_ambiguity.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

std::optional<ProposalAmbiguity> ProposalAmbiguity::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    auto field = optionalText(json, "field");
    auto question = optionalText(json, "question");
    if (!field || !question) {
        return std::nullopt;
    }
    return ProposalAmbiguity(std::move(*field), std::move(*question),
                             optionalText(json, "suggestion"));
}
