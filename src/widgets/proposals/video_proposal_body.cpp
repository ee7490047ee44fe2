#include "widgets/proposals/video_proposal_body.h"

#include "models/confirm_proposal_event_v1.h"
#include "models/interrupt_payload.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/single_proposal_support.h"
#include "widgets/proposals/video_parts_proposal_card.h"
#include "widgets/proposals/video_parts_proposal_card_state.h"
#include "widgets/proposals/video_proposal_card.h"
#include "widgets/proposals/video_proposal_card_state.h"

#include <nlohmann/json.hpp>

namespace {

// The same videos: as many, with the same proposal ids in the same order.
bool sameVideos(const VideoProposalControllerState& record,
                const std::vector<VideoProposalPayloadV1>& items)
{
    if (record.items.size() != items.size() || record.states.size() != items.size()) {
        return false;
    }
    for (size_t i = 0; i < items.size(); ++i) {
        if (record.items[i].proposalId() != items[i].proposalId()) {
            return false;
        }
    }
    return true;
}

} // namespace

QWidget* renderVideoProposalBody(QWidget* context, const Message& message,
                                 HitlPayloadController& controller)
{
    std::vector<VideoProposalPayloadV1> items;
    for (const nlohmann::ordered_json& entry : payloadItems(message)) {
        if (!entry.is_object()) {
            continue;
        }
        if (auto item = readTolerantRecord<VideoProposalPayloadV1>(entry)) {
            items.push_back(std::move(*item));
        }
    }
    if (items.empty()) {
        return SingleProposal::unreadableText(
            context,
            QStringLiteral(
                "I planned a video but couldn't load its details here. Please try again."),
            QStringLiteral("videoProposalUnreadable"), controller);
    }
    const auto* held = std::any_cast<VideoProposalControllerState>(&controller.kindState);
    VideoProposalControllerState record;
    if (held && sameVideos(*held, items)) {
        record.states = held->states;
    } else {
        for (const VideoProposalPayloadV1& item : items) {
            record.states.push_back(std::make_shared<VideoProposalCardState>(item));
        }
    }
    record.items = items;
    if (items.size() > 1) {
        record.parts = std::make_shared<VideoPartsProposalCardState>(record.states, items);
        if (held && held->parts && held->states == record.states) {
            record.parts->select(held->parts->selectedIndex());
        }
    }
    controller.kindState = record;
    if (items.size() == 1) {
        return new VideoProposalCard(record.states.front(),
                                     QStringLiteral("Here's the video I'd make"), context);
    }
    return new VideoPartsProposalCard(record.parts, context);
}

std::shared_ptr<const ChatResumeEvent>
composeVideoProposalConfirmEvent(QWidget*, const Message& message,
                                 HitlPayloadController& controller)
{
    const QString proposalId = payloadProposalId(message);
    const auto* record = std::any_cast<VideoProposalControllerState>(&controller.kindState);
    if (!record) {
        return std::make_shared<ConfirmProposalEventV1>(proposalId);
    }
    ConfirmProposalEventV1::Items items;
    for (size_t i = 0; i < record->items.size(); ++i) {
        const auto& state = i < record->states.size() ? record->states[i] : nullptr;
        const VideoProposalPayloadV1& item =
            state && state->isMounted() ? state->edited() : record->items[i];
        items.push_back(item.toJson());
    }
    return std::make_shared<ConfirmProposalEventV1>(proposalId, std::move(items));
}

nlohmann::ordered_json restoreVideoProposalEdits(const nlohmann::ordered_json& item,
                                                 const nlohmann::ordered_json& saved)
{
    const auto proposed = readTolerantRecord<VideoProposalPayloadV1>(item);
    const auto edited = readTolerantRecord<VideoProposalPayloadV1>(saved);
    if (!proposed || !edited || proposed->proposalId() != edited->proposalId()) {
        return item;
    }
    nlohmann::ordered_json restored = withSavedFields(item, saved);
    return readTolerantRecord<VideoProposalPayloadV1>(restored) ? restored : item;
}
