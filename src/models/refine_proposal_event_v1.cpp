#include "models/refine_proposal_event_v1.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

nlohmann::ordered_json RefineProposalEventV1::toJson() const
{
    auto json = baseJson();
    json["instructions"] = JsonWrite::text(m_instructions);
    return json;
}
