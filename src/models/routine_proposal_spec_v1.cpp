#include "models/routine_proposal_spec_v1.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

std::optional<RoutineProposalSpecV1>
RoutineProposalSpecV1::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    auto name = optionalText(json, "name");
    auto action = optionalText(json, "action");
    auto clockCron = optionalText(json, "clockCron");
    if (!name || !action || !clockCron) {
        return std::nullopt;
    }
    return RoutineProposalSpecV1({
        .name = std::move(*name),
        .intent = strictText(json, "intent"),
        .action = std::move(*action),
        .clockCron = std::move(*clockCron),
        .timezone = strictText(json, "timezone"),
        .cadenceLabel = strictText(json, "cadenceLabel"),
    });
}

nlohmann::ordered_json RoutineProposalSpecV1::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["name"] = JsonWrite::text(m_f.name);
    json["intent"] = JsonWrite::text(m_f.intent);
    json["action"] = JsonWrite::text(m_f.action);
    json["clockCron"] = JsonWrite::text(m_f.clockCron);
    json["timezone"] = JsonWrite::text(m_f.timezone);
    json["cadenceLabel"] = JsonWrite::text(m_f.cadenceLabel);
    return json;
}

RoutineProposalSpecV1 RoutineProposalSpecV1::copyWith(std::optional<QString> name,
                                                      std::optional<QString> action) const
{
    Fields fields = m_f;
    if (name) {
        fields.name = std::move(*name);
    }
    if (action) {
        fields.action = std::move(*action);
    }
    return RoutineProposalSpecV1(std::move(fields));
}
