#include "widgets/proposals/broadcast_batch_approval_body.h"

#include "models/cancel_broadcast_event_v1.h"
#include "models/interrupt_payload.h"
#include "models/release_broadcast_event_v1.h"
#include "widgets/proposals/broadcast_batch_approval_card_body.h"
#include "widgets/proposals/proposal_kind.h"

#include <nlohmann/json.hpp>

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

DescribedPayloadKind broadcastBatchApprovalKind()
{
    return describedPayloadKind(WholeProposalKindDescription<BroadcastBatchApprovalPayloadV1>{
        .kind = ChatPayloadKind::broadcastBatchApprovalV1,
        .failureSentence = QStringLiteral("I put a batch together for you to review but couldn't "
                                          "load its details here. Please try again."),
        .failureName = QStringLiteral("broadcastBatchUnreadable"),
        .failureColor = [](const QWidget* w) { return AppTheme::txtSecondary(w); },
        .read = &broadcastBatchApprovalPayload,
        .card = [](BroadcastBatchApprovalPayloadV1 payload, const Message& message,
                   QWidget* context) -> QWidget* {
            return new BroadcastBatchApprovalCardBody(std::move(payload), message.conversationId(),
                                                      payloadProposalId(message), context);
        },
        // "release-broadcast-v1" for the batch (its saga id, or the empty text), scope
        // "remainder".
        .confirmEvent = [](QWidget*, const Message& message,
                           HitlPayloadController&) -> std::shared_ptr<const ChatResumeEvent> {
            return std::make_shared<ReleaseBroadcastEventV1>(
                payloadProposalId(message), extractBroadcastSagaId(message).value_or(QString()));
        },
        // "cancel-broadcast-v1" for the batch, by the same saga id rule.
        .cancelEvent = [](QWidget*, const Message& message,
                          HitlPayloadController&) -> std::shared_ptr<const ChatResumeEvent> {
            return std::make_shared<CancelBroadcastEventV1>(
                payloadProposalId(message), extractBroadcastSagaId(message).value_or(QString()));
        },
    });
}
