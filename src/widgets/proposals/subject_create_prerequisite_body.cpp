#include "widgets/proposals/subject_create_prerequisite_body.h"

#include "models/confirm_prerequisite_event_v1.h"
#include "models/interrupt_payload.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/prerequisite_card_parts.h"
#include "widgets/proposals/subject_create_prerequisite_card.h"

#include <nlohmann/json.hpp>

QWidget* renderSubjectCreatePrerequisiteBody(QWidget* context, const Message& message,
                                             HitlPayloadController& controller)
{
    const nlohmann::ordered_json* payload = PrerequisiteCardParts::payloadObject(message);
    if (!payload) {
        // Approving still answers the run: it saves the plan without details.
        auto* text = new StyledTextLabel(
            QStringLiteral("I wanted to add this but couldn't read the details. Please try again."),
            AppTheme::bodyMedium, LabelStyles::muted, context);
        text->setObjectName(QStringLiteral("subjectCreatePrerequisiteUnreadable"));
        text->setAccessibleName(text->text());
        return text;
    }
    auto* record = std::any_cast<SubjectCreatePrerequisiteControllerState>(&controller.kindState);
    if (!record || !record->state) {
        controller.kindState = SubjectCreatePrerequisiteControllerState{
            std::make_shared<SubjectCreatePrerequisiteCardState>(*payload)};
        record = std::any_cast<SubjectCreatePrerequisiteControllerState>(&controller.kindState);
    } else {
        record->state->setPayload(*payload);
    }
    return new SubjectCreatePrerequisiteCard(record->state, context);
}

std::shared_ptr<const ChatResumeEvent>
composeSubjectCreatePrerequisiteConfirmEvent(QWidget*, const Message& message,
                                             HitlPayloadController& controller)
{
    const QString proposalId = payloadProposalId(message);
    const auto* record =
        std::any_cast<SubjectCreatePrerequisiteControllerState>(&controller.kindState);
    if (!record || !record->state || !record->state->isMounted()) {
        return std::make_shared<ConfirmPrerequisiteEventV1>(proposalId);
    }
    return std::make_shared<ConfirmPrerequisiteEventV1>(proposalId,
                                                        record->state->composeEditedPayload());
}
