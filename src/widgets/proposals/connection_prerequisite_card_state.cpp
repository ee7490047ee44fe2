#include "widgets/proposals/connection_prerequisite_card_state.h"

#include "widgets/proposals/prerequisite_card_parts.h"

#include <nlohmann/json.hpp>

ConnectionPrerequisiteCardState::ConnectionPrerequisiteCardState(
    const nlohmann::ordered_json& payload)
    : m_payload(std::make_shared<const nlohmann::ordered_json>(payload))
{
}

ConnectionPrerequisiteCardState::~ConnectionPrerequisiteCardState() = default;

void ConnectionPrerequisiteCardState::setPayload(const nlohmann::ordered_json& payload)
{
    m_payload = std::make_shared<const nlohmann::ordered_json>(payload);
}

QString ConnectionPrerequisiteCardState::provider() const
{
    return PrerequisiteCardParts::payloadText(*m_payload, "provider");
}

std::optional<QString> ConnectionPrerequisiteCardState::initiateUrl() const
{
    const QString url = PrerequisiteCardParts::payloadText(*m_payload, "oauthInitiateUrl");
    return url.isEmpty() ? std::nullopt : std::optional<QString>(url);
}

QString ConnectionPrerequisiteCardState::reason() const
{
    return PrerequisiteCardParts::payloadText(*m_payload, "reason");
}

nlohmann::ordered_json ConnectionPrerequisiteCardState::composeEditedPayload() const
{
    nlohmann::ordered_json edited = nlohmann::ordered_json::object();
    edited["provider"] = provider().toStdString();
    if (const std::optional<QString> url = initiateUrl()) {
        edited["oauthInitiateUrl"] = url->toStdString();
    }
    return edited;
}
