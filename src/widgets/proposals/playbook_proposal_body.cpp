#include "widgets/proposals/playbook_proposal_body.h"

#include "utils/json_read.h"
#include "widgets/proposals/proposal_kind.h"

#include <nlohmann/json.hpp>

namespace {

std::optional<PlaybookConflictResolution> resolutionFromWire(const std::string& wire)
{
    using R = PlaybookConflictResolution;
    for (const R value : {R::keepNew, R::keepOld, R::keepBoth}) {
        if (playbookConflictResolutionWire(value).toStdString() == wire) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<PlaybookProposalCardState::Proposal>
parsePlaybookProposalEnvelope(const nlohmann::ordered_json& entry)
{
    if (!entry.is_object()) {
        return std::nullopt;
    }
    const auto spec = entry.find("spec");
    if (spec == entry.end() || !spec->is_object()) {
        return std::nullopt;
    }
    PlaybookProposalCardState::Proposal proposal;
    // A saved draft puts back each item as it was sent, {"spec", "conflictResolution"}, inside
    // the entry's "spec": the edited rule is the inner spec.
    const nlohmann::ordered_json* specJson = &*spec;
    if (const auto inner = spec->find("spec"); inner != spec->end() && inner->is_object()) {
        specJson = &*inner;
        if (const auto choice = spec->find("conflictResolution");
            choice != spec->end() && choice->is_string()) {
            proposal.resolution = resolutionFromWire(choice->get<std::string>());
        }
    }
    const auto read = readTolerantRecord<PlaybookSpec>(*specJson);
    if (!read) {
        return std::nullopt;
    }
    proposal.spec = *read;
    if (const auto disposition = JsonRead::lenientText(entry, "disposition")) {
        proposal.disposition = playbookProposalDispositionFromWire(*disposition);
    }
    if (const auto existing = JsonRead::lenientText(entry, "existingNoteContent")) {
        proposal.existingNoteContent = *existing;
    }
    const auto conflicts = entry.find("conflictsWith");
    if (conflicts != entry.end() && conflicts->is_array()) {
        for (const nlohmann::ordered_json& conflict : *conflicts) {
            if (conflict.is_object()) {
                proposal.conflicts.append(PlaybookConflict::fromJson(conflict));
            }
        }
    }
    return proposal;
}

namespace {

const ProposalKindDescription<PlaybookProposalCardState::Proposal, PlaybookProposalCardState>&
playbookKind()
{
    using Proposal = PlaybookProposalCardState::Proposal;
    static const ProposalKindDescription<Proposal, PlaybookProposalCardState> kind{
        .kind = ChatPayloadKind::playbookProposalV1,
        .failureSentence = QStringLiteral(
            "I drafted a rule but couldn't load its details here. Please try again."),
        .failureName = QStringLiteral("playbookProposalUnreadable"),
        .failureColor = [](const QWidget* w) { return AppTheme::txtSecondary(w); },
        .read = &parsePlaybookProposalEnvelope,
        .same = &ProposalKindParts::sameSpec<Proposal>,
        .makeState = &ProposalKindParts::stateOf<Proposal, PlaybookProposalCardState>,
        .proposed =
            [](const Proposal& proposal) {
                return nlohmann::ordered_json{{"spec", proposal.spec.toJson()}};
            },
        .edited =
            [](const PlaybookProposalCardState& state) { return state.composeEditedPayload(); },
        .columnName = QStringLiteral("playbookProposalColumn"),
    };
    return kind;
}

} // namespace

QWidget* renderPlaybookProposalBody(QWidget* context, const Message& message,
                                    HitlPayloadController& controller)
{
    return renderProposalKind(playbookKind(), context, message, controller);
}

std::shared_ptr<const ChatResumeEvent>
composePlaybookProposalConfirmEvent(QWidget*, const Message& message,
                                    HitlPayloadController& controller)
{
    return composeProposalKindConfirm(playbookKind(), message, controller);
}
