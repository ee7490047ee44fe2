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
            .read =
                [](const nlohmann::ordered_json& entry) {
                    return readTolerantRecord<PresentationEditProposalPayloadV1>(entry);
                },
            .same =
                [](const PresentationEditProposalPayloadV1& held,
                   const PresentationEditProposalPayloadV1& read) {
                    return held.proposalIndexId() == read.proposalIndexId();
                },
            .makeState =
                [](const PresentationEditProposalPayloadV1& payload) {
                    return std::make_shared<PresentationEditProposalCardState>(payload);
                },
            .proposed =
                [](const PresentationEditProposalPayloadV1& payload) { return payload.toJson(); },
            .edited =
                [](const PresentationEditProposalCardState& state) {
                    return state.composeEditedSpec().toJson();
                },
            .firstMapOnly = true,
            .card = [](const std::shared_ptr<PresentationEditProposalCardState>& state,
                       QWidget* context) -> QWidget* {
                PresentationEditProposalCardState* shown = state.get();
                return new SingleProposalCard(
                    state, QStringLiteral("PresentationEditProposalCard"),
                    [shown](std::function<void()> rebuild) {
                        InteractiveProposalCard::Config config;
                        config.heading = QStringLiteral("Here's the change I'm proposing");
                        config.heroTitle =
                            PresentationEditProposalCardState::heroTitle(shown->proposed());
                        config.schema = shown->buildSchema(std::move(rebuild));
                        config.fieldErrors = shown->fieldErrors();
                        return config;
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
