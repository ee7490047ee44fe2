#include "widgets/proposals/batch_kind_record.h"

#include "models/cancel_proposal_event_v1.h"
#include "models/confirm_proposal_event_v1.h"
#include "models/interrupt_payload.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/batch_proposal_table_state.h"

const BatchKindRecord* batchKindRecord(const HitlPayloadController& controller,
                                       ChatPayloadKind kind)
{
    const auto* record = std::any_cast<BatchKindRecord>(&controller.kindState);
    return record && record->kind == kind ? record : nullptr;
}

const BatchKindRecord& settleBatchKindRecord(HitlPayloadController& controller,
                                             ChatPayloadKind kind,
                                             std::vector<nlohmann::ordered_json> items)
{
    if (const BatchKindRecord* kept = batchKindRecord(controller, kind)) {
        return *kept;
    }
    auto table = std::make_shared<BatchProposalTableState>(int(items.size()));
    controller.kindState = BatchKindRecord{kind, std::move(table), std::move(items)};
    return *std::any_cast<BatchKindRecord>(&controller.kindState);
}

std::shared_ptr<const ChatResumeEvent> composeBatchConfirmEvent(const Message& message,
                                                                HitlPayloadController& controller,
                                                                ChatPayloadKind kind)
{
    const QString proposalId = payloadProposalId(message);
    const BatchKindRecord* record = batchKindRecord(controller, kind);
    if (!record || !record->table || !record->table->isMounted()) {
        return std::make_shared<ConfirmProposalEventV1>(proposalId);
    }
    if (record->table->allDropped()) {
        return std::make_shared<CancelProposalEventV1>(proposalId);
    }
    return std::make_shared<ConfirmProposalEventV1>(proposalId, record->items,
                                                    record->table->droppedIndices());
}
