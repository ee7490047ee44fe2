#include "widgets/proposals/playbook_proposal_body.h"

#include "models/confirm_proposal_event_v1.h"
#include "models/interrupt_payload.h"
#include "theme/app_theme.h"
#include "theme/ui/styled_text_label.h"
#include "utils/json_read.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/playbook_proposal_card.h"

#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {

const char* const kPlaybookProposalBodyUnreadableText =
    "I drafted a rule but couldn't load its details here. Please try again.";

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

bool sameRules(const PlaybookControllerState& record,
               const std::vector<PlaybookProposalCardState::Proposal>& proposals)
{
    if (record.proposals.size() != proposals.size() || record.states.size() != proposals.size()) {
        return false;
    }
    for (size_t i = 0; i < proposals.size(); ++i) {
        if (record.proposals[i].spec.toJson() != proposals[i].spec.toJson()) {
            return false;
        }
    }
    return true;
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
    try {
        proposal.spec = PlaybookSpec::fromJson(*specJson);
    } catch (const JsonReadError&) {
        return std::nullopt;
    } catch (const nlohmann::ordered_json::exception&) {
        return std::nullopt;
    }
    const auto disposition = entry.find("disposition");
    if (disposition != entry.end() && disposition->is_string()) {
        proposal.disposition = playbookProposalDispositionFromWire(
            QString::fromStdString(disposition->get<std::string>()));
    }
    const auto existing = entry.find("existingNoteContent");
    if (existing != entry.end() && existing->is_string()) {
        proposal.existingNoteContent = QString::fromStdString(existing->get<std::string>());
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

QWidget* renderPlaybookProposalBody(QWidget* context, const Message& message,
                                    HitlPayloadController& controller)
{
    std::vector<PlaybookProposalCardState::Proposal> proposals;
    for (const nlohmann::ordered_json& entry : payloadItems(message)) {
        if (auto proposal = parsePlaybookProposalEnvelope(entry)) {
            proposals.push_back(std::move(*proposal));
        }
    }
    if (proposals.empty()) {
        controller.unreadable = true;
        auto* text = new StyledTextLabel(
            QString::fromUtf8(kPlaybookProposalBodyUnreadableText), AppTheme::bodyMedium,
            [](const QWidget* w) { return AppTheme::txtSecondary(w); }, context);
        text->setObjectName(QStringLiteral("playbookProposalUnreadable"));
        text->setAccessibleName(text->text());
        return text;
    }

    auto* record = std::any_cast<PlaybookControllerState>(&controller.kindState);
    if (!record || !sameRules(*record, proposals)) {
        PlaybookControllerState fresh;
        for (const auto& proposal : proposals) {
            fresh.states.push_back(std::make_shared<PlaybookProposalCardState>(proposal));
        }
        fresh.proposals = std::move(proposals);
        controller.kindState = std::move(fresh);
        record = std::any_cast<PlaybookControllerState>(&controller.kindState);
    }

    if (record->states.size() == 1) {
        return new PlaybookProposalCard(record->states.front(), context);
    }
    auto* column = new QWidget(context);
    column->setObjectName(QStringLiteral("playbookProposalColumn"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (const auto& state : record->states) {
        layout->addWidget(new PlaybookProposalCard(state));
    }
    return column;
}

std::shared_ptr<const ChatResumeEvent>
composePlaybookProposalConfirmEvent(QWidget*, const Message& message,
                                    HitlPayloadController& controller)
{
    const QString proposalId = payloadProposalId(message);
    const auto* record = std::any_cast<PlaybookControllerState>(&controller.kindState);
    if (!record) {
        return std::make_shared<ConfirmProposalEventV1>(proposalId);
    }
    ConfirmProposalEventV1::Items items;
    for (size_t i = 0; i < record->proposals.size(); ++i) {
        const auto& state = i < record->states.size() ? record->states[i] : nullptr;
        if (state && state->isMounted()) {
            items.push_back(state->composeEditedPayload());
        } else {
            items.push_back(nlohmann::ordered_json{{"spec", record->proposals[i].spec.toJson()}});
        }
    }
    return std::make_shared<ConfirmProposalEventV1>(proposalId, std::move(items));
}
