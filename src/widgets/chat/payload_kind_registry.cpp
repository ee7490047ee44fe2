#include "widgets/chat/payload_kind_registry.h"

#include "models/cancel_proposal_event_v1.h"
#include "models/confirm_proposal_event_v1.h"
#include "models/interrupt_payload.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/broadcast_batch_approval_body.h"
#include "widgets/proposals/connection_prerequisite_card.h"
#include "widgets/proposals/document_proposal_body.h"
#include "widgets/proposals/goal_proposal_body.h"
#include "widgets/proposals/input_stream_proposal_body.h"
#include "widgets/proposals/mandate_proposal_body.h"
#include "widgets/proposals/manuscript_edit_proposal_body.h"
#include "widgets/proposals/playbook_proposal_body.h"
#include "widgets/proposals/presentation_edit_proposal_body.h"
#include "widgets/proposals/presentation_proposal_body.h"
#include "widgets/proposals/project_proposal_body.h"
#include "widgets/proposals/routine_proposal_body.h"
#include "widgets/proposals/sequence_proposal_body.h"
#include "widgets/proposals/source_adapter_prerequisite_card.h"
#include "widgets/proposals/story_project_proposal_body.h"
#include "widgets/proposals/subject_create_prerequisite_card.h"
#include "widgets/proposals/subject_proposal_body.h"
#include "widgets/proposals/video_proposal_body.h"
#include "widgets/proposals/widget_proposal_body.h"

PayloadKindRegistry& PayloadKindRegistry::instance()
{
    static PayloadKindRegistry registry;
    return registry;
}

void PayloadKindRegistry::registerKind(ChatPayloadKind kind, PayloadRenderFn render,
                                       PayloadComposeFn confirmEvent, PayloadComposeFn cancelEvent,
                                       PayloadRestoreFn restoreEdits)
{
    if (!cancelEvent) {
        cancelEvent = &defaultCancelEvent;
    }
    if (!m_entries.contains(kind)) {
        m_order.append(kind);
    }
    m_entries.insert(kind, PayloadKindEntry{std::move(render), std::move(confirmEvent),
                                            std::move(cancelEvent), std::move(restoreEdits)});
}

void PayloadKindRegistry::registerKind(const DescribedPayloadKind& described)
{
    const PayloadKindEntry& entry = described.entry;
    registerKind(described.kind, entry.render, entry.confirmEvent, entry.cancelEvent,
                 entry.restoreEdits);
}

const PayloadKindEntry* PayloadKindRegistry::entry(ChatPayloadKind kind) const
{
    const auto found = m_entries.constFind(kind);
    return found == m_entries.constEnd() ? nullptr : &found.value();
}

std::shared_ptr<const ChatResumeEvent> defaultCancelEvent(QWidget*, const Message& message,
                                                          HitlPayloadController&)
{
    return std::make_shared<CancelProposalEventV1>(payloadProposalId(message));
}

void registerDefaultPayloadKinds()
{
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    PayloadKindRegistry& registry = PayloadKindRegistry::instance();
    // In the order of the kinds' table; the registry keeps it.
    registry.registerKind(goalProposalKind());
    registry.registerKind(mandateProposalKind());
    registry.registerKind(subjectCreatePrerequisiteKind());
    registry.registerKind(sourceAdapterPrerequisiteKind());
    registry.registerKind(inputStreamProposalKind());
    registry.registerKind(widgetProposalKind());
    registry.registerKind(subjectProposalKind());
    registry.registerKind(playbookProposalKind());
    registry.registerKind(connectionPrerequisiteKind());
    registry.registerKind(routineProposalKind());
    registry.registerKind(sequenceProposalKind());
    registry.registerKind(projectProposalKind());
    registry.registerKind(storyProjectProposalKind());
    registry.registerKind(manuscriptEditProposalKind());
    registry.registerKind(presentationEditProposalKind());
    registry.registerKind(presentationProposalKind());
    registry.registerKind(documentProposalKind());
    registry.registerKind(videoProposalKind());
    registry.registerKind(broadcastBatchApprovalKind());
}
