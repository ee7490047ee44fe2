#include "widgets/proposals/connection_prerequisite_body.h"

#include "models/confirm_prerequisite_event_v1.h"
#include "models/interrupt_payload.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/connection_prerequisite_card.h"
#include "widgets/proposals/prerequisite_card_parts.h"

#include <nlohmann/json.hpp>

QWidget* renderConnectionPrerequisiteBody(QWidget* context, const Message& message,
                                          HitlPayloadController& controller)
{
    const nlohmann::ordered_json* payload = PrerequisiteCardParts::payloadObject(message);
    if (!payload) {
        // Approving still answers the run: it saves the plan without details.
        auto* text = new StyledTextLabel(
            QStringLiteral("A connection setup is needed \u2014 but the prerequisite payload was "
                           "empty."),
            AppTheme::bodyMedium, LabelStyles::muted, context);
        text->setObjectName(QStringLiteral("connectionPrerequisiteUnreadable"));
        text->setAccessibleName(text->text());
        return text;
    }
    auto* record = std::any_cast<ConnectionPrerequisiteControllerState>(&controller.kindState);
    if (!record || !record->state) {
        controller.kindState = ConnectionPrerequisiteControllerState{
            std::make_shared<ConnectionPrerequisiteCardState>(*payload)};
        record = std::any_cast<ConnectionPrerequisiteControllerState>(&controller.kindState);
    } else {
        record->state->setPayload(*payload);
    }
    return new ConnectionPrerequisiteCard(record->state, context);
}

std::shared_ptr<const ChatResumeEvent>
composeConnectionPrerequisiteConfirmEvent(QWidget*, const Message& message,
                                          HitlPayloadController& controller)
{
    const QString proposalId = payloadProposalId(message);
    const auto* record =
        std::any_cast<ConnectionPrerequisiteControllerState>(&controller.kindState);
    if (!record || !record->state || !record->state->isMounted()) {
        return std::make_shared<ConfirmPrerequisiteEventV1>(proposalId);
    }
    return std::make_shared<ConfirmPrerequisiteEventV1>(proposalId,
                                                        record->state->composeEditedPayload());
}
