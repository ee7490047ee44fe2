#include "models/cancel_proposal_event_v1.h"

#include <nlohmann/json.hpp>

nlohmann::ordered_json CancelProposalEventV1::toJson() const
{
    return baseJson();
}
