#include "widgets/proposals/presentation_edit_proposal_body.h"

#include "models/confirm_proposal_event_v1.h"
#include "models/interrupt_payload.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/presentation_edit_proposal_card.h"
#include "widgets/proposals/single_proposal_support.h"

#include <nlohmann/json.hpp>

QWidget* renderPresentationEditProposalBody(QWidget* context, const Message& message,
                                            HitlPayloadController& controller)
{
    const nlohmann::ordered_json* entry = firstPayloadMap(message);
    const auto payload =
        entry ? readTolerantRecord<PresentationEditProposalPayloadV1>(*entry) : std::nullopt;
    if (!payload) {
        return SingleProposal::unreadableText(
            context,
            QStringLiteral("I drafted a change to the deck but couldn't load its details here. "
                           "Please try again."),
            QStringLiteral("presentationEditProposalUnreadable"), controller);
    }
    auto* record = std::any_cast<PresentationEditProposalControllerState>(&controller.kindState);
    if (!record || !record->state ||
        record->payload.proposalIndexId() != payload->proposalIndexId()) {
        controller.kindState = PresentationEditProposalControllerState{
            std::make_shared<PresentationEditProposalCardState>(*payload), *payload};
        record = std::any_cast<PresentationEditProposalControllerState>(&controller.kindState);
    }
    return new PresentationEditProposalCard(
        record->state, QStringLiteral("Here's the change I'm proposing"), context);
}

std::shared_ptr<const ChatResumeEvent>
composePresentationEditProposalConfirmEvent(QWidget*, const Message& message,
                                            HitlPayloadController& controller)
{
    const QString proposalId = payloadProposalId(message);
    const auto* record =
        std::any_cast<PresentationEditProposalControllerState>(&controller.kindState);
    if (!record) {
        return std::make_shared<ConfirmProposalEventV1>(proposalId);
    }
    const PresentationEditProposalPayloadV1 payload = record->state && record->state->isMounted()
                                                          ? record->state->composeEditedSpec()
                                                          : record->payload;
    ConfirmProposalEventV1::Items items;
    items.push_back(payload.toJson());
    return std::make_shared<ConfirmProposalEventV1>(proposalId, std::move(items));
}

nlohmann::ordered_json restorePresentationEditProposalEdits(const nlohmann::ordered_json& item,
                                                            const nlohmann::ordered_json& saved)
{
    const auto proposed = readTolerantRecord<PresentationEditProposalPayloadV1>(item);
    if (!proposed || !saved.is_object()) {
        return item;
    }
    const auto sameText = [&saved](const char* key, const QString& text) {
        const auto value = saved.find(key);
        return value != saved.end() && value->is_string() &&
               QString::fromStdString(value->get<std::string>()) == text;
    };
    if (!sameText("artifactId", proposed->artifactId()) ||
        !sameText("operation", wireString(proposed->operation()))) {
        return item;
    }
    nlohmann::ordered_json restored = withSavedFields(item, saved);
    return readTolerantRecord<PresentationEditProposalPayloadV1>(restored) ? restored : item;
}
