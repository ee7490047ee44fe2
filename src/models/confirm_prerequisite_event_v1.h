#pragma once

#include "models/chat_resume_event.h"

#include <memory>

// Confirms a prerequisite, optionally with the prerequisite object as the user completed it.
class ConfirmPrerequisiteEventV1 final : public ChatResumeEvent {
public:
    explicit ConfirmPrerequisiteEventV1(QString proposalId);
    // editedPayload is a JSON object; null counts as none.
    ConfirmPrerequisiteEventV1(QString proposalId, nlohmann::ordered_json editedPayload);

    // Null when the event carries none.
    [[nodiscard]] const nlohmann::ordered_json* editedPayload() const
    {
        return m_editedPayload.get();
    }

    // "kind", "proposalId", then "editedPayload" when present.
    [[nodiscard]] nlohmann::ordered_json toJson() const override;

private:
    std::shared_ptr<const nlohmann::ordered_json> m_editedPayload;
};
