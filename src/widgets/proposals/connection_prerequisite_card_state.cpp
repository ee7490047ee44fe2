#include "widgets/proposals/connection_prerequisite_card_state.h"

#include <nlohmann/json.hpp>

std::optional<QString> ConnectionPrerequisiteCardState::initiateUrl() const
{
    const QString url = text("oauthInitiateUrl");
    return url.isEmpty() ? std::nullopt : std::optional<QString>(url);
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
