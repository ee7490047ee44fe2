#include "widgets/proposals/document_proposal_body.h"

#include "widgets/proposals/document_proposal_card_state.h"
#include "widgets/proposals/proposal_kind.h"
#include "widgets/proposals/single_proposal_card_frame.h"
#include "widgets/proposals/single_proposal_support.h"

#include <nlohmann/json.hpp>

namespace {

const ProposalKindDescription<DocumentProposalPayloadV1, DocumentProposalCardState>& documentKind()
{
    static const ProposalKindDescription<DocumentProposalPayloadV1, DocumentProposalCardState> kind{
        .kind = ChatPayloadKind::documentProposalV1,
        .failureSentence = QStringLiteral(
            "I planned a document but couldn't load its details here. Please try again."),
        .failureName = QStringLiteral("documentProposalUnreadable"),
        .failureColor = SingleProposal::secondaryText(),
        .read = &readTolerantRecord<DocumentProposalPayloadV1>,
        // The same proposal: the same id, or for proposals without one the same content.
        .same =
            [](const DocumentProposalPayloadV1& held, const DocumentProposalPayloadV1& read) {
                if (held.proposalId() != read.proposalId()) {
                    return false;
                }
                return !held.proposalId().isEmpty() || held.toJson() == read.toJson();
            },
        .makeState =
            &ProposalKindParts::stateOf<DocumentProposalPayloadV1, DocumentProposalCardState>,
        .proposed = &ProposalKindParts::jsonOf<DocumentProposalPayloadV1>,
        .edited =
            [](const DocumentProposalCardState& state) { return state.composeEdited().toJson(); },
        .firstMapOnly = true,
        .card = [](const std::shared_ptr<DocumentProposalCardState>& state,
                   QWidget* context) -> QWidget* {
            return singleProposalCard<DocumentProposalCardState>(
                state, QStringLiteral("DocumentProposalCard"),
                [](DocumentProposalCardState& shown, InteractiveProposalCard::Config& config) {
                    config.heading = shown.heading();
                    config.heroTitle = shown.heroTitle();
                },
                context);
        },
    };
    return kind;
}

} // namespace

QWidget* renderDocumentProposalBody(QWidget* context, const Message& message,
                                    HitlPayloadController& controller)
{
    return renderProposalKind(documentKind(), context, message, controller);
}

std::shared_ptr<const ChatResumeEvent>
composeDocumentProposalConfirmEvent(QWidget*, const Message& message,
                                    HitlPayloadController& controller)
{
    return composeProposalKindConfirm(documentKind(), message, controller);
}

nlohmann::ordered_json restoreDocumentProposalEdits(const nlohmann::ordered_json& item,
                                                    const nlohmann::ordered_json& saved)
{
    return SingleProposal::restoreSavedEdits<DocumentProposalPayloadV1>(item, saved);
}
