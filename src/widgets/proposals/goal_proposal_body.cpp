#include "widgets/proposals/goal_proposal_body.h"

#include "utils/json_read.h"
#include "widgets/proposals/goal_proposal_card_state.h"
#include "widgets/proposals/proposal_kind.h"
#include "widgets/proposals/tolerant_record.h"

#include <nlohmann/json.hpp>

namespace {

std::optional<GoalSpec> readSpec(const nlohmann::ordered_json& json)
{
    return readTolerantRecord<GoalSpec>(json);
}

// A goal as read: its spec and the name of the goal it changes.
struct GoalProposalItem {
    GoalSpec spec;
    std::optional<QString> existingGoalName;
};

const ProposalKindDescription<GoalProposalItem, GoalProposalCardState>& goalKind()
{
    static const ProposalKindDescription<GoalProposalItem, GoalProposalCardState> kind{
        .kind = ChatPayloadKind::goalProposalV1,
        .failureSentence = QStringLiteral(
            "I drafted a goal but couldn't load its details here. Please try again."),
        .failureName = QStringLiteral("goalProposalUnreadable"),
        .failureColor = [](const QWidget* w) { return AppTheme::txtSecondary(w); },
        .read = [](const nlohmann::ordered_json& entry) -> std::optional<GoalProposalItem> {
            GoalProposalEnvelope envelope = parseGoalProposalEnvelope(entry);
            if (!envelope.spec) {
                return std::nullopt;
            }
            return GoalProposalItem{std::move(*envelope.spec),
                                    std::move(envelope.existingGoalName)};
        },
        // Same goals: the same specs in the same order.
        .same = &ProposalKindParts::sameSpec<GoalProposalItem>,
        .makeState =
            [](const GoalProposalItem& item) {
                return std::make_shared<GoalProposalCardState>(item.spec, item.existingGoalName);
            },
        .proposed = &ProposalKindParts::specOf<GoalProposalItem>,
        .edited = &ProposalKindParts::editedSpecOf<GoalProposalCardState>,
        .columnName = QStringLiteral("goalProposalColumn"),
    };
    return kind;
}

} // namespace

GoalProposalEnvelope parseGoalProposalEnvelope(const nlohmann::ordered_json& entry)
{
    GoalProposalEnvelope envelope;
    if (!entry.is_object()) {
        return envelope;
    }
    if (const auto name = JsonRead::lenientText(entry, "existingGoalName")) {
        envelope.existingGoalName = *name;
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
    return renderProposalKind(goalKind(), context, message, controller);
}

std::shared_ptr<const ChatResumeEvent>
composeGoalProposalConfirmEvent(QWidget*, const Message& message, HitlPayloadController& controller)
{
    return composeProposalKindConfirm(goalKind(), message, controller);
}
