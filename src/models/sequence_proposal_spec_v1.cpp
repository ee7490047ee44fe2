#include "models/sequence_proposal_spec_v1.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

std::optional<SequenceProposalSpecV1>
SequenceProposalSpecV1::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    auto name = optionalText(json, "name");
    if (!name) {
        return std::nullopt;
    }
    Fields fields{.name = std::move(*name)};
    JsonRead::forEachObject(json, "steps", [&](const Json& element) {
        fields.steps.append(SequenceProposalStepV1::fromJson(element));
    });
    if (const auto* ids = find(json, "enrollContactIds"); ids && ids->is_array()) {
        for (const Json& id : *ids) {
            // An element nested too deep to be written is left out.
            if (auto text = JsonRead::boundedTextForm(id)) {
                fields.enrollContactIds.append(std::move(*text));
            }
        }
    }
    fields.description = optionalText(json, "description");
    fields.stopOnReply = strictFlag(json, "stopOnReply");
    fields.maxSteps = optionalInt(json, "maxSteps");
    return SequenceProposalSpecV1(std::move(fields));
}

nlohmann::ordered_json SequenceProposalSpecV1::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["name"] = JsonWrite::text(m_f.name);
    if (m_f.description) {
        json["description"] = JsonWrite::text(*m_f.description);
    }
    auto steps = nlohmann::ordered_json::array();
    for (const auto& step : m_f.steps) {
        steps.push_back(step.toJson());
    }
    json["steps"] = std::move(steps);
    json["stopOnReply"] = m_f.stopOnReply;
    if (m_f.maxSteps) {
        json["maxSteps"] = *m_f.maxSteps;
    }
    auto ids = nlohmann::ordered_json::array();
    for (const QString& id : m_f.enrollContactIds) {
        ids.push_back(JsonWrite::text(id));
    }
    json["enrollContactIds"] = std::move(ids);
    return json;
}

SequenceProposalSpecV1 SequenceProposalSpecV1::copyWith(std::optional<QString> name) const
{
    Fields fields = m_f;
    if (name) {
        fields.name = std::move(*name);
    }
    return SequenceProposalSpecV1(std::move(fields));
}
