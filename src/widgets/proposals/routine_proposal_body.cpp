#include "widgets/proposals/routine_proposal_body.h"

#include "models/confirm_proposal_event_v1.h"
#include "models/interrupt_payload.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/styled_text_label.h"
#include "utils/json_read.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/batch_kind_record.h"
#include "widgets/proposals/batch_proposal_table.h"
#include "widgets/proposals/routine_proposal_card.h"
#include "widgets/proposals/routine_proposal_card_state.h"
#include "widgets/proposals/tolerant_record.h"

#include <nlohmann/json.hpp>

namespace {

constexpr ChatPayloadKind kRoutineProposalBodyKind = ChatPayloadKind::routineProposalV1;

const char* const kUnreadableText =
    "I drafted a check-in but couldn't load its details here. Please try again.";

std::vector<RoutineProposalPayloadV1> readProposals(const Message& message)
{
    std::vector<RoutineProposalPayloadV1> proposals;
    for (const nlohmann::ordered_json& entry : payloadItems(message)) {
        if (!entry.is_object()) {
            continue;
        }
        if (auto proposal = readTolerantRecord<RoutineProposalPayloadV1>(entry)) {
            proposals.push_back(std::move(*proposal));
        }
    }
    return proposals;
}

bool sameProposals(const RoutineProposalControllerState& record,
                   const std::vector<RoutineProposalPayloadV1>& proposals)
{
    if (record.items.size() != proposals.size() || record.states.size() != proposals.size()) {
        return false;
    }
    for (size_t i = 0; i < proposals.size(); ++i) {
        if (record.items[i].proposalIndexId() != proposals[i].proposalIndexId() ||
            record.items[i].spec().toJson() != proposals[i].spec().toJson()) {
            return false;
        }
    }
    return true;
}

} // namespace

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

QWidget* renderRoutineProposalBody(QWidget* context, const Message& message,
                                   HitlPayloadController& controller)
{
    std::vector<RoutineProposalPayloadV1> proposals = readProposals(message);
    if (proposals.empty()) {
        controller.unreadable = true;
        auto* text = new StyledTextLabel(QString::fromUtf8(kUnreadableText), AppTheme::bodyMedium,
                                         LabelStyles::muted, context);
        text->setObjectName(QStringLiteral("routineProposalUnreadable"));
        text->setAccessibleName(text->text());
        return text;
    }

    if (proposals.size() >= 2) {
        std::vector<nlohmann::ordered_json> items;
        for (const RoutineProposalPayloadV1& proposal : proposals) {
            items.push_back(proposal.spec().toJson());
        }
        const BatchKindRecord& record =
            settleBatchKindRecord(controller, kRoutineProposalBodyKind, std::move(items));
        // The rows follow the record's items; what an adjustment changes (not part of a spec)
        // comes from the payload while it still lists the same number of check-ins.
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

    auto* record = std::any_cast<RoutineProposalControllerState>(&controller.kindState);
    if (!record || !sameProposals(*record, proposals)) {
        RoutineProposalControllerState fresh;
        for (const RoutineProposalPayloadV1& proposal : proposals) {
            fresh.states.push_back(std::make_shared<RoutineProposalCardState>(proposal));
        }
        fresh.items = std::move(proposals);
        controller.kindState = std::move(fresh);
        record = std::any_cast<RoutineProposalControllerState>(&controller.kindState);
    }
    return new RoutineProposalCard(record->states.front(), context);
}

std::shared_ptr<const ChatResumeEvent>
composeRoutineProposalConfirmEvent(QWidget*, const Message& message,
                                   HitlPayloadController& controller)
{
    if (batchKindRecord(controller, kRoutineProposalBodyKind)) {
        return composeBatchConfirmEvent(message, controller, kRoutineProposalBodyKind);
    }
    const QString proposalId = payloadProposalId(message);
    const auto* record = std::any_cast<RoutineProposalControllerState>(&controller.kindState);
    if (!record) {
        return std::make_shared<ConfirmProposalEventV1>(proposalId);
    }
    ConfirmProposalEventV1::Items items;
    for (size_t i = 0; i < record->items.size(); ++i) {
        const auto& state = i < record->states.size() ? record->states[i] : nullptr;
        const RoutineProposalSpecV1 spec =
            state && state->isMounted() ? state->composeEditedSpec() : record->items[i].spec();
        items.push_back(spec.toJson());
    }
    return std::make_shared<ConfirmProposalEventV1>(proposalId, std::move(items));
}
