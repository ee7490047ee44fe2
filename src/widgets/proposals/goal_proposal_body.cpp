#include "widgets/proposals/goal_proposal_body.h"

#include "models/confirm_proposal_event_v1.h"
#include "models/interrupt_payload.h"
#include "theme/app_theme.h"
#include "theme/ui/styled_text_label.h"
#include "utils/json_read.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/goal_proposal_card.h"
#include "widgets/proposals/tolerant_record.h"

#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {

const char* const kGoalProposalBodyUnreadableText =
    "I drafted a goal but couldn't load its details here. Please try again.";

std::optional<GoalSpec> readSpec(const nlohmann::ordered_json& json)
{
    return readTolerantRecord<GoalSpec>(json);
}

// Same goals: as many, and the same specs in the same order.
bool sameGoals(const GoalProposalControllerState& record, const std::vector<GoalSpec>& specs)
{
    if (record.specs.size() != specs.size() || record.states.size() != specs.size()) {
        return false;
    }
    for (size_t i = 0; i < specs.size(); ++i) {
        if (record.specs[i].toJson() != specs[i].toJson()) {
            return false;
        }
    }
    return true;
}

} // namespace

GoalProposalEnvelope parseGoalProposalEnvelope(const nlohmann::ordered_json& entry)
{
    GoalProposalEnvelope envelope;
    if (!entry.is_object()) {
        return envelope;
    }
    const auto name = entry.find("existingGoalName");
    if (name != entry.end() && name->is_string()) {
        envelope.existingGoalName = QString::fromStdString(name->get<std::string>());
    }
    const auto spec = entry.find("spec");
    if (spec != entry.end() && spec->is_object()) {
        envelope.spec = readSpec(*spec);
    } else if (entry.contains("name") && entry.contains("anchorSubjectId")) {
        envelope.existingGoalName.reset();
        envelope.spec = readSpec(entry);
    }
    return envelope;
}

QWidget* renderGoalProposalBody(QWidget* context, const Message& message,
                                HitlPayloadController& controller)
{
    std::vector<GoalSpec> specs;
    std::vector<std::optional<QString>> names;
    for (const nlohmann::ordered_json& entry : payloadItems(message)) {
        GoalProposalEnvelope envelope = parseGoalProposalEnvelope(entry);
        if (envelope.spec) {
            specs.push_back(std::move(*envelope.spec));
            names.push_back(std::move(envelope.existingGoalName));
        }
    }
    if (specs.empty()) {
        controller.unreadable = true;
        auto* text = new StyledTextLabel(
            QString::fromUtf8(kGoalProposalBodyUnreadableText), AppTheme::bodyMedium,
            [](const QWidget* w) { return AppTheme::txtSecondary(w); }, context);
        text->setObjectName(QStringLiteral("goalProposalUnreadable"));
        text->setAccessibleName(text->text());
        return text;
    }

    auto* record = std::any_cast<GoalProposalControllerState>(&controller.kindState);
    if (!record || !sameGoals(*record, specs)) {
        GoalProposalControllerState fresh;
        for (size_t i = 0; i < specs.size(); ++i) {
            fresh.states.push_back(std::make_shared<GoalProposalCardState>(specs[i], names[i]));
        }
        fresh.specs = std::move(specs);
        controller.kindState = std::move(fresh);
        record = std::any_cast<GoalProposalControllerState>(&controller.kindState);
    }

    if (record->states.size() == 1) {
        return new GoalProposalCard(record->states.front(), context);
    }
    auto* column = new QWidget(context);
    column->setObjectName(QStringLiteral("goalProposalColumn"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (const auto& state : record->states) {
        layout->addWidget(new GoalProposalCard(state));
    }
    return column;
}

std::shared_ptr<const ChatResumeEvent>
composeGoalProposalConfirmEvent(QWidget*, const Message& message, HitlPayloadController& controller)
{
    const QString proposalId = payloadProposalId(message);
    const auto* record = std::any_cast<GoalProposalControllerState>(&controller.kindState);
    if (!record) {
        return std::make_shared<ConfirmProposalEventV1>(proposalId);
    }
    ConfirmProposalEventV1::Items items;
    for (size_t i = 0; i < record->specs.size(); ++i) {
        const auto& state = i < record->states.size() ? record->states[i] : nullptr;
        const GoalSpec spec =
            state && state->isMounted() ? state->composeEditedSpec() : record->specs[i];
        items.push_back(spec.toJson());
    }
    return std::make_shared<ConfirmProposalEventV1>(proposalId, std::move(items));
}
