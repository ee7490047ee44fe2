#include "widgets/proposals/story_project_proposal_body.h"

#include "models/confirm_proposal_event_v1.h"
#include "models/interrupt_payload.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/single_proposal_support.h"
#include "widgets/proposals/story_project_proposal_card.h"

#include <nlohmann/json.hpp>

QWidget* renderStoryProjectProposalBody(QWidget* context, const Message& message,
                                        HitlPayloadController& controller)
{
    const nlohmann::ordered_json* entry = firstPayloadMap(message);
    const auto payload =
        entry ? readTolerantRecord<StoryProjectProposalPayloadV1>(*entry) : std::nullopt;
    if (!payload) {
        return SingleProposal::unreadableText(
            context,
            QStringLiteral(
                "I drafted something but couldn't load its details here. Please try again."),
            QStringLiteral("storyProjectProposalUnreadable"), controller);
    }
    auto* record = std::any_cast<StoryProjectProposalControllerState>(&controller.kindState);
    if (!record || !record->state || record->payload.proposalId() != payload->proposalId()) {
        controller.kindState = StoryProjectProposalControllerState{
            std::make_shared<StoryProjectProposalCardState>(*payload), *payload};
        record = std::any_cast<StoryProjectProposalControllerState>(&controller.kindState);
    }
    return new StoryProjectProposalCard(record->state,
                                        QStringLiteral("Here's what I'd start for you"), context);
}

std::shared_ptr<const ChatResumeEvent>
composeStoryProjectProposalConfirmEvent(QWidget*, const Message& message,
                                        HitlPayloadController& controller)
{
    const QString proposalId = payloadProposalId(message);
    const auto* record = std::any_cast<StoryProjectProposalControllerState>(&controller.kindState);
    if (!record) {
        return std::make_shared<ConfirmProposalEventV1>(proposalId);
    }
    const StoryProjectProposalPayloadV1 payload = record->state && record->state->isMounted()
                                                      ? record->state->composeEditedSpec()
                                                      : record->payload;
    ConfirmProposalEventV1::Items items;
    items.push_back(payload.toJson());
    return std::make_shared<ConfirmProposalEventV1>(proposalId, std::move(items));
}

nlohmann::ordered_json restoreStoryProjectProposalEdits(const nlohmann::ordered_json& item,
                                                        const nlohmann::ordered_json& saved)
{
    const auto proposed = readTolerantRecord<StoryProjectProposalPayloadV1>(item);
    const auto edited = readTolerantRecord<StoryProjectProposalPayloadV1>(saved);
    if (!proposed || !edited || proposed->proposalId() != edited->proposalId()) {
        return item;
    }
    // The confirm event leaves out a blank cadence and date.
    nlohmann::ordered_json restored = item;
    restored.erase("cadence");
    restored.erase("targetDate");
    restored = withSavedFields(std::move(restored), saved);
    return readTolerantRecord<StoryProjectProposalPayloadV1>(restored) ? restored : item;
}
