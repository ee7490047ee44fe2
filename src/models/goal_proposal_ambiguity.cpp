#include "models/goal_proposal_ambiguity.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

GoalProposalAmbiguity GoalProposalAmbiguity::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    QString question = anyAsText(json, "question").value_or(QString());
    // Validated, not kept: a wrong type here fails the whole proposal.
    (void)optionalText(json, "suggestion");
    return GoalProposalAmbiguity(std::move(question));
}
