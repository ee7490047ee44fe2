#include "models/sequence_proposal_step_v1.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

SequenceProposalStepV1 SequenceProposalStepV1::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    return SequenceProposalStepV1({
        .order = strictInt(json, "order"),
        .offsetDays = strictInt(json, "offsetDays"),
        .offsetHours = strictInt(json, "offsetHours"),
        .offsetMinutes = strictInt(json, "offsetMinutes"),
        .channel = strictText(json, "channel"),
        .brief = strictText(json, "brief"),
        .cadenceLabel = strictText(json, "cadenceLabel"),
    });
}

nlohmann::ordered_json SequenceProposalStepV1::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["order"] = m_f.order;
    json["offsetDays"] = m_f.offsetDays;
    json["offsetHours"] = m_f.offsetHours;
    json["offsetMinutes"] = m_f.offsetMinutes;
    json["channel"] = JsonWrite::text(m_f.channel);
    json["brief"] = JsonWrite::text(m_f.brief);
    json["cadenceLabel"] = JsonWrite::text(m_f.cadenceLabel);
    return json;
}
