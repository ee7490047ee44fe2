#include "widgets/proposals/story_project_proposal_body.h"

#include "widgets/proposals/proposal_kind.h"
#include "widgets/proposals/single_proposal_support.h"
#include "widgets/proposals/story_project_proposal_card.h"

#include <nlohmann/json.hpp>

namespace {

const ProposalKindDescription<StoryProjectProposalPayloadV1, StoryProjectProposalCardState>&
storyProjectKind()
{
    static const ProposalKindDescription<StoryProjectProposalPayloadV1,
                                         StoryProjectProposalCardState>
        kind{
            .kind = ChatPayloadKind::storyProjectProposalV1,
            .failureSentence = QStringLiteral(
                "I drafted something but couldn't load its details here. Please try again."),
            .failureName = QStringLiteral("storyProjectProposalUnreadable"),
            .failureColor = SingleProposal::secondaryText(),
            .read = &readTolerantRecord<StoryProjectProposalPayloadV1>,
            .same = &ProposalKindParts::sameProposalId<StoryProjectProposalPayloadV1>,
            .makeState = &ProposalKindParts::stateOf<StoryProjectProposalPayloadV1,
                                                     StoryProjectProposalCardState>,
            .proposed = &ProposalKindParts::jsonOf<StoryProjectProposalPayloadV1>,
            .edited = &ProposalKindParts::editedSpecOf<StoryProjectProposalCardState>,
            .firstMapOnly = true,
            .card = [](const std::shared_ptr<StoryProjectProposalCardState>& state,
                       QWidget* context) -> QWidget* {
                return new StoryProjectProposalCard(
                    state, QStringLiteral("Here's what I'd start for you"), context);
            },
        };
    return kind;
}

} // namespace

QWidget* renderStoryProjectProposalBody(QWidget* context, const Message& message,
                                        HitlPayloadController& controller)
{
    return renderProposalKind(storyProjectKind(), context, message, controller);
}

std::shared_ptr<const ChatResumeEvent>
composeStoryProjectProposalConfirmEvent(QWidget*, const Message& message,
                                        HitlPayloadController& controller)
{
    return composeProposalKindConfirm(storyProjectKind(), message, controller);
}

nlohmann::ordered_json restoreStoryProjectProposalEdits(const nlohmann::ordered_json& item,
                                                        const nlohmann::ordered_json& saved)
{
    // The confirm event leaves out a blank cadence and date.
    return SingleProposal::restoreSavedEdits<StoryProjectProposalPayloadV1>(
        item, saved, {"cadence", "targetDate"});
}
