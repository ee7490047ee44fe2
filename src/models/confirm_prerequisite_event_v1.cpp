#include "models/confirm_prerequisite_event_v1.h"

#include <nlohmann/json.hpp>

ConfirmPrerequisiteEventV1::ConfirmPrerequisiteEventV1(QString proposalId)
    : ChatResumeEvent(ChatResumeEventKind::confirmPrerequisiteV1, std::move(proposalId))
{
}

ConfirmPrerequisiteEventV1::ConfirmPrerequisiteEventV1(QString proposalId,
                                                       nlohmann::ordered_json editedPayload)
    : ChatResumeEvent(ChatResumeEventKind::confirmPrerequisiteV1, std::move(proposalId))
{
    if (!editedPayload.is_null()) {
        m_editedPayload = std::make_shared<const nlohmann::ordered_json>(std::move(editedPayload));
    }
}

nlohmann::ordered_json ConfirmPrerequisiteEventV1::toJson() const
{
    auto json = baseJson();
    if (m_editedPayload) {
        json["editedPayload"] = *m_editedPayload;
    }
    return json;
}
