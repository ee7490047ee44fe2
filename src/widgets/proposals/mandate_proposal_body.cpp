#include "widgets/proposals/mandate_proposal_body.h"

#include "models/confirm_proposal_event_v1.h"
#include "models/interrupt_payload.h"
#include "theme/app_theme.h"
#include "theme/ui/styled_text_label.h"
#include "utils/json_read.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/mandate_proposal_card.h"

#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {

const char* const kUnreadableText =
    "I drafted a rule but couldn't load its details here. Please try again.";

std::optional<QString> textAt(const nlohmann::ordered_json& entry, const char* key)
{
    const auto found = entry.find(key);
    if (found == entry.end() || !found->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(found->get<std::string>());
}

// Same rules: as many, and the same specs in the same order.
bool sameRules(const MandateProposalControllerState& record,
               const std::vector<MandateProposalCardState::Proposal>& proposals)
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
    proposal.disposition = mandateProposalDispositionFromWire(textAt(entry, "disposition"));
    proposal.existingMandateName = textAt(entry, "existingMandateName");
    proposal.extendsMandateName = textAt(entry, "extendsMandateName");
    proposal.boundToAddenda = JsonRead::lenientTextFormList(entry, "boundToAddenda");
    return proposal;
}

QWidget* renderMandateProposalBody(QWidget* context, const Message& message,
                                   HitlPayloadController& controller)
{
    std::vector<MandateProposalCardState::Proposal> proposals;
    for (const nlohmann::ordered_json& entry : payloadItems(message)) {
        try {
            if (auto proposal = parseMandateProposalEnvelope(entry)) {
                proposals.push_back(std::move(*proposal));
            }
        } catch (const JsonReadError&) {
            // Addenda nested too deep to read: the entry is skipped.
        }
    }
    if (proposals.empty()) {
        controller.unreadable = true;
        auto* text = new StyledTextLabel(
            QString::fromUtf8(kUnreadableText), AppTheme::bodyMedium,
            [](const QWidget* w) { return AppTheme::txtSecondary(w); }, context);
        text->setObjectName(QStringLiteral("mandateProposalUnreadable"));
        text->setAccessibleName(text->text());
        return text;
    }

    auto* record = std::any_cast<MandateProposalControllerState>(&controller.kindState);
    if (!record || !sameRules(*record, proposals)) {
        MandateProposalControllerState fresh;
        for (const auto& proposal : proposals) {
            fresh.states.push_back(std::make_shared<MandateProposalCardState>(proposal));
        }
        fresh.proposals = std::move(proposals);
        controller.kindState = std::move(fresh);
        record = std::any_cast<MandateProposalControllerState>(&controller.kindState);
    }

    if (record->states.size() == 1) {
        return new MandateProposalCard(record->states.front(), context);
    }
    auto* column = new QWidget(context);
    column->setObjectName(QStringLiteral("mandateProposalColumn"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (const auto& state : record->states) {
        layout->addWidget(new MandateProposalCard(state));
    }
    return column;
}

std::shared_ptr<const ChatResumeEvent>
composeMandateProposalConfirmEvent(QWidget*, const Message& message,
                                   HitlPayloadController& controller)
{
    const QString proposalId = payloadProposalId(message);
    const auto* record = std::any_cast<MandateProposalControllerState>(&controller.kindState);
    if (!record) {
        return std::make_shared<ConfirmProposalEventV1>(proposalId);
    }
    ConfirmProposalEventV1::Items items;
    for (size_t i = 0; i < record->proposals.size(); ++i) {
        const auto& state = i < record->states.size() ? record->states[i] : nullptr;
        const MandateSpec spec =
            state && state->isMounted() ? state->composeEditedSpec() : record->proposals[i].spec;
        items.push_back(spec.toJson());
    }
    return std::make_shared<ConfirmProposalEventV1>(proposalId, std::move(items));
}
