#include "widgets/proposals/video_proposal_body.h"

#include "widgets/proposals/proposal_kind.h"
#include "widgets/proposals/single_proposal_support.h"
#include "widgets/proposals/video_parts_proposal_card.h"
#include "widgets/proposals/video_parts_proposal_card_state.h"
#include "widgets/proposals/video_proposal_card_state.h"

#include <nlohmann/json.hpp>

namespace {

using VideoKind = ProposalKindDescription<VideoProposalPayloadV1, VideoProposalCardState>;
using VideoKindRecord = ProposalKindRecord<VideoProposalPayloadV1, VideoProposalCardState>;

const VideoKind& videoKind()
{
    static const VideoKind kind{
        .kind = ChatPayloadKind::videoProposalV1,
        .failureSentence = QStringLiteral(
            "I planned a video but couldn't load its details here. Please try again."),
        .failureName = QStringLiteral("videoProposalUnreadable"),
        .failureColor = SingleProposal::secondaryText(),
        .read = &readTolerantMapRecord<VideoProposalPayloadV1>,
        // The same videos: as many, with the same proposal ids in the same order.
        .same = &ProposalKindParts::sameProposalId<VideoProposalPayloadV1>,
        .makeState = &ProposalKindParts::stateOf<VideoProposalPayloadV1, VideoProposalCardState>,
        .proposed = &ProposalKindParts::jsonOf<VideoProposalPayloadV1>,
        .edited = [](const VideoProposalCardState& state) { return state.edited().toJson(); },
        .card = [](const std::shared_ptr<VideoProposalCardState>& state,
                   QWidget* context) -> QWidget* {
            return videoProposalCard(state, QStringLiteral("Here's the video I'd make"), context);
        },
        // A video in several parts: one parts card, which keeps the part shown across redraws.
        .several = [](VideoKindRecord& record, QWidget* context) -> QWidget* {
            using Parts = std::shared_ptr<VideoPartsProposalCardState>;
            if (!std::any_cast<Parts>(&record.view)) {
                record.view =
                    std::make_shared<VideoPartsProposalCardState>(record.states, record.items);
            }
            return new VideoPartsProposalCard(std::any_cast<Parts>(record.view), context);
        },
    };
    return kind;
}

} // namespace

QWidget* renderVideoProposalBody(QWidget* context, const Message& message,
                                 HitlPayloadController& controller)
{
    return renderProposalKind(videoKind(), context, message, controller);
}

std::shared_ptr<const ChatResumeEvent>
composeVideoProposalConfirmEvent(QWidget*, const Message& message,
                                 HitlPayloadController& controller)
{
    return composeProposalKindConfirm(videoKind(), message, controller);
}

nlohmann::ordered_json restoreVideoProposalEdits(const nlohmann::ordered_json& item,
                                                 const nlohmann::ordered_json& saved)
{
    return SingleProposal::restoreSavedEdits<VideoProposalPayloadV1>(item, saved);
}
