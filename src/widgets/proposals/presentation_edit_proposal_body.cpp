#include "widgets/proposals/presentation_edit_proposal_body.h"

#include "widgets/proposals/presentation_edit_proposal_card_state.h"
#include "widgets/proposals/proposal_kind.h"
#include "widgets/proposals/single_proposal_card_frame.h"
#include "widgets/proposals/single_proposal_support.h"

#include <nlohmann/json.hpp>

namespace {

const ProposalKindDescription<PresentationEditProposalPayloadV1, PresentationEditProposalCardState>&
presentationEditKind()
{
    static const ProposalKindDescription<PresentationEditProposalPayloadV1,
                                         PresentationEditProposalCardState>
        kind{
            .kind = ChatPayloadKind::presentationEditProposalV1,
            .failureSentence =
                QStringLiteral("I drafted a change to the deck but couldn't load its details here. "
                               "Please try again."),
            .failureName = QStringLiteral("presentationEditProposalUnreadable"),
            .failureColor = SingleProposal::secondaryText(),
            .read = &readTolerantRecord<PresentationEditProposalPayloadV1>,
            .same = &ProposalKindParts::sameProposalIndexId<PresentationEditProposalPayloadV1>,
            .makeState = &ProposalKindParts::stateOf<PresentationEditProposalPayloadV1,
                                                     PresentationEditProposalCardState>,
            .proposed = &ProposalKindParts::jsonOf<PresentationEditProposalPayloadV1>,
            .edited = &ProposalKindParts::editedSpecOf<PresentationEditProposalCardState>,
            .firstMapOnly = true,
            .card = [](const std::shared_ptr<PresentationEditProposalCardState>& state,
                       QWidget* context) -> QWidget* {
                return singleProposalCard<PresentationEditProposalCardState>(
                    state, QStringLiteral("PresentationEditProposalCard"),
                    [](PresentationEditProposalCardState& shown,
                       InteractiveProposalCard::Config& config) {
                        config.heading = QStringLiteral("Here's the change I'm proposing");
                        config.heroTitle =
                            PresentationEditProposalCardState::heroTitle(shown.proposed());
                        config.fieldErrors = shown.fieldErrors();
                    },
                    context);
            },
        };
    return kind;
}

} // namespace

QWidget* renderPresentationEditProposalBody(QWidget* context, const Message& message,
                                            HitlPayloadController& controller)
{
    return renderProposalKind(presentationEditKind(), context, message, controller);
}

std::shared_ptr<const ChatResumeEvent>
composePresentationEditProposalConfirmEvent(QWidget*, const Message& message,
                                            HitlPayloadController& controller)
{
    return composeProposalKindConfirm(presentationEditKind(), message, controller);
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
