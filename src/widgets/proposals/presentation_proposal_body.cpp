#include "widgets/proposals/presentation_proposal_body.h"

#include "widgets/proposals/presentation_proposal_card_state.h"
#include "widgets/proposals/proposal_kind.h"
#include "widgets/proposals/single_proposal_card_frame.h"
#include "widgets/proposals/single_proposal_support.h"

#include <nlohmann/json.hpp>

namespace {

const ProposalKindDescription<PresentationProposalPayloadV1, PresentationProposalCardState>&
presentationKind()
{
    static const ProposalKindDescription<PresentationProposalPayloadV1,
                                         PresentationProposalCardState>
        kind{
            .kind = ChatPayloadKind::presentationProposalV1,
            .failureSentence = QStringLiteral(
                "I drafted a deck but couldn't load its details here. Please try again."),
            .failureName = QStringLiteral("presentationProposalUnreadable"),
            .failureColor = SingleProposal::secondaryText(),
            .read = &readTolerantRecord<PresentationProposalPayloadV1>,
            .same = &ProposalKindParts::sameProposalIndexId<PresentationProposalPayloadV1>,
            .makeState =
                [](const PresentationProposalPayloadV1& payload) {
                    return std::make_shared<PresentationProposalCardState>(payload.spec());
                },
            .proposed =
                [](const PresentationProposalPayloadV1& payload) {
                    return payload.spec().toJson();
                },
            .edited =
                [](const PresentationProposalCardState& state) {
                    return state.editedSpec().toJson();
                },
            .firstMapOnly = true,
            .card = [](const std::shared_ptr<PresentationProposalCardState>& state,
                       QWidget* context) -> QWidget* {
                return singleProposalCard<PresentationProposalCardState>(
                    state, QStringLiteral("PresentationProposalCard"),
                    [](PresentationProposalCardState& shown,
                       InteractiveProposalCard::Config& config) {
                        config.heading = QStringLiteral("Here's the deck I drafted");
                        config.heroTitle = shown.editedSpec().title();
                    },
                    context);
            },
        };
    return kind;
}

} // namespace

QWidget* renderPresentationProposalBody(QWidget* context, const Message& message,
                                        HitlPayloadController& controller)
{
    return renderProposalKind(presentationKind(), context, message, controller);
}

std::shared_ptr<const ChatResumeEvent>
composePresentationProposalConfirmEvent(QWidget*, const Message& message,
                                        HitlPayloadController& controller)
{
    return composeProposalKindConfirm(presentationKind(), message, controller);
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
