#include "widgets/chat/payload_kind_registry.h"

PayloadKindRegistry& PayloadKindRegistry::instance()
{
    static PayloadKindRegistry registry;
    return registry;
}

void PayloadKindRegistry::add(ChatPayloadKind kind)
{
    if (!m_kinds.contains(kind)) {
        m_kinds.append(kind);
    }
}

bool PayloadKindRegistry::contains(ChatPayloadKind kind) const
{
    return m_kinds.contains(kind);
}

void registerDefaultPayloadKinds()
{
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    using K = ChatPayloadKind;
    for (const K kind :
         {K::goalProposalV1, K::mandateProposalV1, K::subjectCreatePrerequisiteV1,
          K::sourceAdapterPrerequisiteV1, K::inputStreamProposalV1, K::widgetProposalV1,
          K::subjectProposalV1, K::playbookProposalV1, K::connectionPrerequisiteV1,
          K::routineProposalV1, K::sequenceProposalV1, K::projectProposalV1,
          K::storyProjectProposalV1, K::manuscriptEditProposalV1, K::presentationEditProposalV1,
          K::presentationProposalV1, K::documentProposalV1, K::videoProposalV1,
          K::broadcastBatchApprovalV1}) {
        PayloadKindRegistry::instance().add(kind);
    }
}
