#include "widgets/proposals/mandate_proposal_body.h"

#include "utils/json_read.h"
#include "widgets/proposals/proposal_kind.h"

#include <nlohmann/json.hpp>

namespace {

std::optional<MandateProposalCardState::Proposal>
readMandateProposalEntry(const nlohmann::ordered_json& entry)
{
    try {
        return parseMandateProposalEnvelope(entry);
    } catch (const JsonReadError&) {
        // Addenda nested too deep to read: the entry is skipped.
        return std::nullopt;
    }
}

const ProposalKindDescription<MandateProposalCardState::Proposal, MandateProposalCardState>&
mandateKind()
{
    using Proposal = MandateProposalCardState::Proposal;
    static const ProposalKindDescription<Proposal, MandateProposalCardState> kind{
        .kind = ChatPayloadKind::mandateProposalV1,
        .failureSentence = QStringLiteral(
            "I drafted a rule but couldn't load its details here. Please try again."),
        .failureName = QStringLiteral("mandateProposalUnreadable"),
        .failureColor = [](const QWidget* w) { return AppTheme::txtSecondary(w); },
        .read = &readMandateProposalEntry,
        // Same rules: the same specs in the same order.
        .same = &ProposalKindParts::sameSpec<Proposal>,
        .makeState = &ProposalKindParts::stateOf<Proposal, MandateProposalCardState>,
        .proposed = &ProposalKindParts::specOf<Proposal>,
        .edited = &ProposalKindParts::editedSpecOf<MandateProposalCardState>,
        .columnName = QStringLiteral("mandateProposalColumn"),
    };
    return kind;
}

} // namespace

std::optional<MandateProposalCardState::Proposal>
parseMandateProposalEnvelope(const nlohmann::ordered_json& entry)
{
    if (!entry.is_object()) {
        return std::nullopt;
    }
    const auto spec = entry.find("spec");
    if (spec == entry.end() || !spec->is_object()) {
        return std::nullopt;
    }
    MandateProposalCardState::Proposal proposal;
    try {
        proposal.spec = MandateSpec::fromJson(*spec);
    } catch (const JsonReadError&) {
        return std::nullopt;
    } catch (const nlohmann::ordered_json::exception&) {
        return std::nullopt;
    }
    proposal.disposition =
        mandateProposalDispositionFromWire(JsonRead::lenientText(entry, "disposition"));
    proposal.existingMandateName = JsonRead::lenientText(entry, "existingMandateName");
    proposal.extendsMandateName = JsonRead::lenientText(entry, "extendsMandateName");
    proposal.boundToAddenda = JsonRead::lenientTextFormList(entry, "boundToAddenda");
    return proposal;
}

QWidget* renderMandateProposalBody(QWidget* context, const Message& message,
                                   HitlPayloadController& controller)
{
    return renderProposalKind(mandateKind(), context, message, controller);
}

std::shared_ptr<const ChatResumeEvent>
composeMandateProposalConfirmEvent(QWidget*, const Message& message,
                                   HitlPayloadController& controller)
{
    return composeProposalKindConfirm(mandateKind(), message, controller);
}
