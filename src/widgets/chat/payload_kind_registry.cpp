#include "widgets/chat/payload_kind_registry.h"

#include "models/cancel_prerequisite_event_v1.h"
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

std::shared_ptr<const ChatResumeEvent>
composePrerequisiteCancelEvent(QWidget*, const Message& message, HitlPayloadController&)
{
    return std::make_shared<CancelPrerequisiteEventV1>(payloadProposalId(message));
}

void registerDefaultPayloadKinds()
{
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    using K = ChatPayloadKind;
    PayloadKindRegistry& registry = PayloadKindRegistry::instance();
    // In the order of the kinds' table; the registry keeps it.
    registry.registerKind(K::goalProposalV1, &renderGoalProposalBody,
                          &composeGoalProposalConfirmEvent);
    registry.registerKind(K::mandateProposalV1, &renderMandateProposalBody,
                          &composeMandateProposalConfirmEvent);
    registry.registerKind(K::subjectCreatePrerequisiteV1, &renderSubjectCreatePrerequisiteBody,
                          &composeSubjectCreatePrerequisiteConfirmEvent,
                          &composePrerequisiteCancelEvent);
    registry.registerKind(K::sourceAdapterPrerequisiteV1, &renderSourceAdapterPrerequisiteBody,
                          &composeSourceAdapterPrerequisiteConfirmEvent,
                          &composePrerequisiteCancelEvent);
    registry.registerKind(K::inputStreamProposalV1, &renderInputStreamProposalBody,
                          &composeInputStreamProposalConfirmEvent);
    registry.registerKind(K::widgetProposalV1, &renderWidgetProposalBody,
                          &composeWidgetProposalConfirmEvent);
    registry.registerKind(K::subjectProposalV1, &renderSubjectProposalBody,
                          &composeSubjectProposalConfirmEvent);
    registry.registerKind(K::playbookProposalV1, &renderPlaybookProposalBody,
                          &composePlaybookProposalConfirmEvent);
    registry.registerKind(K::connectionPrerequisiteV1, &renderConnectionPrerequisiteBody,
                          &composeConnectionPrerequisiteConfirmEvent,
                          &composePrerequisiteCancelEvent);
    registry.registerKind(K::routineProposalV1, &renderRoutineProposalBody,
                          &composeRoutineProposalConfirmEvent);
    registry.registerKind(K::sequenceProposalV1, &renderSequenceProposalBody,
                          &composeSequenceProposalConfirmEvent);
    registry.registerKind(K::projectProposalV1, &renderProjectProposalBody,
                          &composeProjectProposalConfirmEvent);
    registry.registerKind(K::storyProjectProposalV1, &renderStoryProjectProposalBody,
                          &composeStoryProjectProposalConfirmEvent, {},
                          &restoreStoryProjectProposalEdits);
    registry.registerKind(K::manuscriptEditProposalV1, &renderManuscriptEditProposalBody,
                          &composeManuscriptEditProposalConfirmEvent);
    registry.registerKind(K::presentationEditProposalV1, &renderPresentationEditProposalBody,
                          &composePresentationEditProposalConfirmEvent, {},
                          &restorePresentationEditProposalEdits);
    registry.registerKind(K::presentationProposalV1, &renderPresentationProposalBody,
                          &composePresentationProposalConfirmEvent, {},
                          &restorePresentationProposalEdits);
    registry.registerKind(K::documentProposalV1, &renderDocumentProposalBody,
                          &composeDocumentProposalConfirmEvent, {}, &restoreDocumentProposalEdits);
    registry.registerKind(K::videoProposalV1, &renderVideoProposalBody,
                          &composeVideoProposalConfirmEvent, {}, &restoreVideoProposalEdits);
    registry.registerKind(K::broadcastBatchApprovalV1, &renderBroadcastBatchApprovalBody,
                          &composeBroadcastBatchApprovalConfirmEvent,
                          &composeBroadcastBatchApprovalCancelEvent);
}
