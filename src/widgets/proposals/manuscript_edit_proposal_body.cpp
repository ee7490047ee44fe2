#include "widgets/proposals/manuscript_edit_proposal_body.h"

#include "models/confirm_proposal_event_v1.h"
#include "widgets/proposals/manuscript_edit_proposal_card.h"
#include "widgets/proposals/proposal_kind.h"

namespace {

const WholeProposalKindDescription<ManuscriptEditProposalPayloadV1>& manuscriptEditKind()
{
    static const WholeProposalKindDescription<ManuscriptEditProposalPayloadV1> kind{
        .failureSentence = QStringLiteral("I drafted some chapter changes but couldn't load the "
                                          "details here. Please try again."),
        .failureName = QStringLiteral("manuscriptEditProposalUnreadable"),
        .failureStyle = &LabelStyles::muted,
        .read = &readManuscriptEditProposal,
        .card = [](ManuscriptEditProposalPayloadV1 payload, const Message&, QWidget* context)
            -> QWidget* { return new ManuscriptEditProposalCard(std::move(payload), context); },
    };
    return kind;
}

} // namespace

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
    return renderWholeProposalKind(manuscriptEditKind(), context, message, controller);
}

std::shared_ptr<const ChatResumeEvent>
composeManuscriptEditProposalConfirmEvent(QWidget*, const Message& message, HitlPayloadController&)
{
    return std::make_shared<ConfirmProposalEventV1>(payloadProposalId(message));
}
