#include "widgets/proposals/broadcast_batch_approval_body.h"

#include "models/cancel_broadcast_event_v1.h"
#include "models/interrupt_payload.h"
#include "models/release_broadcast_event_v1.h"
#include "theme/app_theme.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/broadcast_batch_approval_card_body.h"

#include <nlohmann/json.hpp>

namespace {

const char* const kUnreadableText = "I put a batch together for you to review but couldn't load "
                                    "its details here. Please try again.";

} // namespace

std::optional<QString> extractBroadcastSagaId(const Message& message)
{
    const nlohmann::ordered_json* record = firstPayloadMap(message);
    if (!record) {
        return std::nullopt;
    }
    const auto found = record->find("sagaId");
    if (found == record->end() || !found->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(found->get<std::string>());
}

QWidget* renderBroadcastBatchApprovalBody(QWidget* context, const Message& message,
                                          HitlPayloadController& controller)
{
    std::optional<BroadcastBatchApprovalPayloadV1> payload = broadcastBatchApprovalPayload(message);
    if (!payload) {
        controller.unreadable = true;
        auto* text = new StyledTextLabel(
            QString::fromUtf8(kUnreadableText), AppTheme::bodyMedium,
            [](const QWidget* w) { return AppTheme::txtSecondary(w); }, context);
        text->setObjectName(QStringLiteral("broadcastBatchUnreadable"));
        text->setAccessibleName(text->text());
        return text;
    }
    return new BroadcastBatchApprovalCardBody(std::move(*payload), message.conversationId(),
                                              payloadProposalId(message), context);
}

std::shared_ptr<const ChatResumeEvent>
composeBroadcastBatchApprovalConfirmEvent(QWidget*, const Message& message, HitlPayloadController&)
{
    return std::make_shared<ReleaseBroadcastEventV1>(
        payloadProposalId(message), extractBroadcastSagaId(message).value_or(QString()));
}

std::shared_ptr<const ChatResumeEvent>
composeBroadcastBatchApprovalCancelEvent(QWidget*, const Message& message, HitlPayloadController&)
{
    return std::make_shared<CancelBroadcastEventV1>(
        payloadProposalId(message), extractBroadcastSagaId(message).value_or(QString()));
}
