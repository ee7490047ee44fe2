#include "widgets/proposals/routine_proposal_body.h"

#include "theme/control_styles.h"
#include "widgets/proposals/batch_proposal_table.h"
#include "widgets/proposals/proposal_kind.h"
#include "widgets/proposals/routine_proposal_card_state.h"
#include "widgets/proposals/tolerant_record.h"

#include <nlohmann/json.hpp>

BatchProposalRow routineBatchRow(const RoutineProposalPayloadV1& proposal)
{
    const RoutineProposalSpecV1& spec = proposal.spec();
    std::optional<QString> schedule;
    if (!spec.cadenceLabel().isEmpty()) {
        schedule = spec.cadenceLabel();
    }
    BatchProposalRow row;
    if (proposal.disposition() != QLatin1String(RoutineProposalPayloadV1::kAdjustExisting)) {
        row.title = spec.name();
        row.subtitle = schedule;
        return row;
    }
    const QString existing = proposal.existingRoutineName().value_or(QString()).trimmed();
    row.title = QStringLiteral("Adjusting: ") + (existing.isEmpty() ? spec.name() : existing);
    row.tag = QStringLiteral("Adjustment");
    const QString note = proposal.adjustmentNote().value_or(QString()).trimmed();
    row.subtitle = note.isEmpty() ? schedule : std::optional<QString>(note);
    return row;
}

QString routineBatchHeading(const std::vector<RoutineProposalSpecV1>& specs)
{
    const bool yearly = std::all_of(specs.begin(), specs.end(), [](const auto& spec) {
        return spec.clockCron() == QLatin1String("0 0 1 1 *");
    });
    return yearly ? QStringLiteral("Dates I'll keep an eye on")
                  : QStringLiteral("Check-ins I'd schedule");
}

namespace {

// The rows follow the record's items; what an adjustment changes (not part of a spec) comes
// from the payload while it still lists the same number of check-ins.
QWidget* routineBatchTable(QWidget* context, const BatchKindRecord& record,
                           const std::vector<RoutineProposalPayloadV1>& proposals)
{
    const bool sameCount = record.items.size() == proposals.size();
    std::vector<RoutineProposalSpecV1> specs;
    QList<BatchProposalRow> rows;
    for (size_t i = 0; i < record.items.size(); ++i) {
        const std::optional<RoutineProposalSpecV1> spec =
            RoutineProposalSpecV1::fromJson(record.items[i]);
        if (!spec) {
            continue;
        }
        specs.push_back(*spec);
        rows.append(sameCount ? routineBatchRow(proposals[i])
                              : routineBatchRow(RoutineProposalPayloadV1({.spec = *spec})));
    }
    return new BatchProposalTable(routineBatchHeading(specs), rows, record.table, context);
}

const ProposalKindDescription<RoutineProposalPayloadV1, RoutineProposalCardState>& routineKind()
{
    static const auto kind = indexedSpecKind<RoutineProposalPayloadV1, RoutineProposalCardState>(
        ChatPayloadKind::routineProposalV1,
        QStringLiteral(
            "I drafted a check-in but couldn't load its details here. Please try again."),
        QStringLiteral("routineProposalUnreadable"), &routineBatchTable);
    return kind;
}

} // namespace

QWidget* renderRoutineProposalBody(QWidget* context, const Message& message,
                                   HitlPayloadController& controller)
{
    return renderProposalKind(routineKind(), context, message, controller);
}

std::shared_ptr<const ChatResumeEvent>
composeRoutineProposalConfirmEvent(QWidget*, const Message& message,
                                   HitlPayloadController& controller)
{
    return composeProposalKindConfirm(routineKind(), message, controller);
}
