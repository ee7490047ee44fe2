#include "widgets/proposals/manuscript_edit_proposal_body.h"

#include "models/confirm_proposal_event_v1.h"
#include "models/interrupt_payload.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/styled_text_label.h"
#include "utils/json_read.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/manuscript_edit_proposal_card.h"
#include "widgets/proposals/tolerant_record.h"

#include <nlohmann/json.hpp>

std::optional<ManuscriptEditProposalPayloadV1> readManuscriptEditProposal(const Message& message)
{
    const nlohmann::ordered_json* record = firstPayloadMap(message);
    if (!record) {
        return std::nullopt;
    }
    return readTolerantRecord<ManuscriptEditProposalPayloadV1>(*record);
}

QWidget* renderManuscriptEditProposalBody(QWidget* context, const Message& message,
                                          HitlPayloadController& controller)
{
    std::optional<ManuscriptEditProposalPayloadV1> payload = readManuscriptEditProposal(message);
    if (!payload) {
        controller.unreadable = true;
        auto* text = new StyledTextLabel(
            QStringLiteral("I drafted some chapter changes but couldn't load the details here. "
                           "Please try again."),
            AppTheme::bodyMedium, LabelStyles::muted, context);
        text->setObjectName(QStringLiteral("manuscriptEditProposalUnreadable"));
        text->setAccessibleName(text->text());
        return text;
    }
    return new ManuscriptEditProposalCard(std::move(*payload), context);
}

std::shared_ptr<const ChatResumeEvent>
composeManuscriptEditProposalConfirmEvent(QWidget*, const Message& message, HitlPayloadController&)
{
    return std::make_shared<ConfirmProposalEventV1>(payloadProposalId(message));
}
