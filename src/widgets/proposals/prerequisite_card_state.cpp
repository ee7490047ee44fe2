#include "widgets/proposals/prerequisite_card_state.h"

#include "widgets/proposals/prerequisite_card_parts.h"

#include <nlohmann/json.hpp>

PrerequisiteCardState::PrerequisiteCardState(const nlohmann::ordered_json& payload)
    : m_payload(std::make_shared<const nlohmann::ordered_json>(payload))
{
}

PrerequisiteCardState::~PrerequisiteCardState() = default;

void PrerequisiteCardState::setPayload(const nlohmann::ordered_json& payload)
{
    m_payload = std::make_shared<const nlohmann::ordered_json>(payload);
}

QString PrerequisiteCardState::text(const char* key) const
{
    return PrerequisiteCardParts::payloadText(*m_payload, key);
}
