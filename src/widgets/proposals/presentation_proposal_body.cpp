#include "widgets/proposals/presentation_proposal_body.h"

#include "models/confirm_proposal_event_v1.h"
#include "models/interrupt_payload.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/presentation_proposal_card.h"
#include "widgets/proposals/single_proposal_support.h"

#include <nlohmann/json.hpp>

QWidget* renderPresentationProposalBody(QWidget* context, const Message& message,
                                        HitlPayloadController& controller)
{
    const nlohmann::ordered_json* entry = firstPayloadMap(message);
    const auto payload =
        entry ? readTolerantRecord<PresentationProposalPayloadV1>(*entry) : std::nullopt;
    if (!payload) {
        return SingleProposal::unreadableText(
            context,
            QStringLiteral(
                "I drafted a deck but couldn't load its details here. Please try again."),
            QStringLiteral("presentationProposalUnreadable"), controller);
    }
    auto* record = std::any_cast<PresentationProposalControllerState>(&controller.kindState);
    if (!record || !record->state ||
        record->payload.proposalIndexId() != payload->proposalIndexId()) {
        controller.kindState = PresentationProposalControllerState{
            std::make_shared<PresentationProposalCardState>(payload->spec()), *payload};
        record = std::any_cast<PresentationProposalControllerState>(&controller.kindState);
    }
    return new PresentationProposalCard(record->state, QStringLiteral("Here's the deck I drafted"),
                                        context);
}

std::shared_ptr<const ChatResumeEvent>
composePresentationProposalConfirmEvent(QWidget*, const Message& message,
                                        HitlPayloadController& controller)
{
    const QString proposalId = payloadProposalId(message);
    const auto* record = std::any_cast<PresentationProposalControllerState>(&controller.kindState);
    if (!record) {
        return std::make_shared<ConfirmProposalEventV1>(proposalId);
    }
    const PresentationProposalSpecV1& spec = record->state && record->state->isMounted()
                                                 ? record->state->editedSpec()
                                                 : record->payload.spec();
    ConfirmProposalEventV1::Items items;
    items.push_back(spec.toJson());
    return std::make_shared<ConfirmProposalEventV1>(proposalId, std::move(items));
}

nlohmann::ordered_json restorePresentationProposalEdits(const nlohmann::ordered_json& item,
                                                        const nlohmann::ordered_json& saved)
{
    const auto proposed = readTolerantRecord<PresentationProposalPayloadV1>(item);
    const auto edited = readTolerantRecord<PresentationProposalSpecV1>(saved);
    if (!proposed || !edited || proposed->spec().title() != edited->title()) {
        return item;
    }
    nlohmann::ordered_json spec = withSavedFields(item.at("spec"), saved);
    if (edited->slides().isEmpty()) {
        if (const auto slides = item.at("spec").find("slides"); slides != item.at("spec").end()) {
            spec["slides"] = *slides;
        } else {
            spec.erase("slides");
        }
    }
    nlohmann::ordered_json restored = item;
    restored["spec"] = std::move(spec);
    return readTolerantRecord<PresentationProposalPayloadV1>(restored) ? restored : item;
}
