#include "widgets/proposals/document_proposal_body.h"

#include "models/confirm_proposal_event_v1.h"
#include "models/interrupt_payload.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/document_proposal_card.h"
#include "widgets/proposals/single_proposal_support.h"

#include <nlohmann/json.hpp>

namespace {

// The same proposal: the same id, or for proposals without one the same content.
bool sameProposal(const DocumentProposalPayloadV1& held, const DocumentProposalPayloadV1& read)
{
    if (held.proposalId() != read.proposalId()) {
        return false;
    }
    return !held.proposalId().isEmpty() || held.toJson() == read.toJson();
}

} // namespace

QWidget* renderDocumentProposalBody(QWidget* context, const Message& message,
                                    HitlPayloadController& controller)
{
    const nlohmann::ordered_json* entry = firstPayloadMap(message);
    const auto payload =
        entry ? readTolerantRecord<DocumentProposalPayloadV1>(*entry) : std::nullopt;
    if (!payload) {
        return SingleProposal::unreadableText(
            context,
            QStringLiteral(
                "I planned a document but couldn't load its details here. Please try again."),
            QStringLiteral("documentProposalUnreadable"), controller);
    }
    auto* record = std::any_cast<DocumentProposalControllerState>(&controller.kindState);
    if (!record || !record->state || !sameProposal(record->payload, *payload)) {
        controller.kindState = DocumentProposalControllerState{
            std::make_shared<DocumentProposalCardState>(*payload), *payload};
        record = std::any_cast<DocumentProposalControllerState>(&controller.kindState);
    }
    return new DocumentProposalCard(record->state, context);
}

std::shared_ptr<const ChatResumeEvent>
composeDocumentProposalConfirmEvent(QWidget*, const Message& message,
                                    HitlPayloadController& controller)
{
    const QString proposalId = payloadProposalId(message);
    const auto* record = std::any_cast<DocumentProposalControllerState>(&controller.kindState);
    if (!record) {
        return std::make_shared<ConfirmProposalEventV1>(proposalId);
    }
    const DocumentProposalPayloadV1 payload = record->state && record->state->isMounted()
                                                  ? record->state->composeEdited()
                                                  : record->payload;
    ConfirmProposalEventV1::Items items;
    items.push_back(payload.toJson());
    return std::make_shared<ConfirmProposalEventV1>(proposalId, std::move(items));
}

nlohmann::ordered_json restoreDocumentProposalEdits(const nlohmann::ordered_json& item,
                                                    const nlohmann::ordered_json& saved)
{
    const auto proposed = readTolerantRecord<DocumentProposalPayloadV1>(item);
    const auto edited = readTolerantRecord<DocumentProposalPayloadV1>(saved);
    if (!proposed || !edited || proposed->proposalId() != edited->proposalId()) {
        return item;
    }
    nlohmann::ordered_json restored = withSavedFields(item, saved);
    return readTolerantRecord<DocumentProposalPayloadV1>(restored) ? restored : item;
}
