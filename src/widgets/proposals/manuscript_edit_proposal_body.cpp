#include "widgets/proposals/manuscript_edit_proposal_body.h"

#include "models/confirm_proposal_event_v1.h"
#include "widgets/proposals/manuscript_edit_proposal_card.h"
#include "widgets/proposals/proposal_kind.h"

std::optional<ManuscriptEditProposalPayloadV1> readManuscriptEditProposal(const Message& message)
{
    const nlohmann::ordered_json* record = firstPayloadMap(message);
    if (!record) {
        return std::nullopt;
    }
    return readTolerantRecord<ManuscriptEditProposalPayloadV1>(*record);
}

DescribedPayloadKind manuscriptEditProposalKind()
{
    return describedPayloadKind(WholeProposalKindDescription<ManuscriptEditProposalPayloadV1>{
        .kind = ChatPayloadKind::manuscriptEditProposalV1,
        .failureSentence = QStringLiteral("I drafted some chapter changes but couldn't load the "
                                          "details here. Please try again."),
        .failureName = QStringLiteral("manuscriptEditProposalUnreadable"),
        .failureStyle = &LabelStyles::muted,
        .read = &readManuscriptEditProposal,
        .card = [](ManuscriptEditProposalPayloadV1 payload, const Message&, QWidget* context)
            -> QWidget* { return new ManuscriptEditProposalCard(std::move(payload), context); },
        // The proposal is taken as a whole: its id only.
        .confirmEvent = [](QWidget*, const Message& message,
                           HitlPayloadController&) -> std::shared_ptr<const ChatResumeEvent> {
            return std::make_shared<ConfirmProposalEventV1>(payloadProposalId(message));
        },
    });
}
