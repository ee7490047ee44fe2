#include "widgets/proposals/sequence_proposal_body.h"

#include "models/confirm_proposal_event_v1.h"
#include "models/interrupt_payload.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/styled_text_label.h"
#include "utils/json_read.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/batch_kind_record.h"
#include "widgets/proposals/batch_proposal_table.h"
#include "widgets/proposals/sequence_proposal_card.h"
#include "widgets/proposals/sequence_proposal_card_state.h"
#include "widgets/proposals/tolerant_record.h"

#include <nlohmann/json.hpp>

namespace {

constexpr ChatPayloadKind kSequenceProposalKind = ChatPayloadKind::sequenceProposalV1;

const char* const kSequenceUnreadableText =
    "I drafted a follow-up plan but couldn't load its details here. Please try again.";

std::vector<SequenceProposalPayloadV1> readSequenceProposals(const Message& message)
{
    std::vector<SequenceProposalPayloadV1> proposals;
    for (const nlohmann::ordered_json& entry : payloadItems(message)) {
        if (!entry.is_object()) {
            continue;
        }
        if (auto proposal = readTolerantRecord<SequenceProposalPayloadV1>(entry)) {
            proposals.push_back(std::move(*proposal));
        }
    }
    return proposals;
}

bool sameProposals(const SequenceProposalControllerState& record,
                   const std::vector<SequenceProposalPayloadV1>& proposals)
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

BatchProposalRow sequenceBatchRow(const SequenceProposalSpecV1& spec)
{
    BatchProposalRow row;
    row.title = spec.name();
    const qsizetype steps = spec.steps().size();
    if (steps > 0) {
        row.subtitle = QString::number(steps) +
                       (steps == 1 ? QStringLiteral(" step") : QStringLiteral(" steps"));
    } else {
        row.subtitle = spec.description();
    }
    return row;
}

QWidget* renderSequenceProposalBody(QWidget* context, const Message& message,
                                    HitlPayloadController& controller)
{
    std::vector<SequenceProposalPayloadV1> proposals = readSequenceProposals(message);
    if (proposals.empty()) {
        controller.unreadable = true;
        auto* text = new StyledTextLabel(QString::fromUtf8(kSequenceUnreadableText),
                                         AppTheme::bodyMedium, LabelStyles::muted, context);
        text->setObjectName(QStringLiteral("sequenceProposalUnreadable"));
        text->setAccessibleName(text->text());
        return text;
    }

    if (proposals.size() >= 2) {
        std::vector<nlohmann::ordered_json> items;
        for (const SequenceProposalPayloadV1& proposal : proposals) {
            items.push_back(proposal.spec().toJson());
        }
        const BatchKindRecord& record =
            settleBatchKindRecord(controller, kSequenceProposalKind, std::move(items));
        QList<BatchProposalRow> rows;
        for (const nlohmann::ordered_json& item : record.items) {
            if (const auto spec = SequenceProposalSpecV1::fromJson(item)) {
                rows.append(sequenceBatchRow(*spec));
            }
        }
        return new BatchProposalTable(QStringLiteral("Plans I'd set up for you"), rows,
                                      record.table, context);
    }

    auto* record = std::any_cast<SequenceProposalControllerState>(&controller.kindState);
    if (!record || !sameProposals(*record, proposals)) {
        SequenceProposalControllerState fresh;
        for (const SequenceProposalPayloadV1& proposal : proposals) {
            fresh.states.push_back(std::make_shared<SequenceProposalCardState>(proposal));
        }
        fresh.items = std::move(proposals);
        controller.kindState = std::move(fresh);
        record = std::any_cast<SequenceProposalControllerState>(&controller.kindState);
    }
    return new SequenceProposalCard(record->states.front(), context);
}

std::shared_ptr<const ChatResumeEvent>
composeSequenceProposalConfirmEvent(QWidget*, const Message& message,
                                    HitlPayloadController& controller)
{
    if (batchKindRecord(controller, kSequenceProposalKind)) {
        return composeBatchConfirmEvent(message, controller, kSequenceProposalKind);
    }
    const QString proposalId = payloadProposalId(message);
    const auto* record = std::any_cast<SequenceProposalControllerState>(&controller.kindState);
    if (!record) {
        return std::make_shared<ConfirmProposalEventV1>(proposalId);
    }
    ConfirmProposalEventV1::Items items;
    for (size_t i = 0; i < record->items.size(); ++i) {
        const auto& state = i < record->states.size() ? record->states[i] : nullptr;
        const SequenceProposalSpecV1 spec =
            state && state->isMounted() ? state->composeEditedSpec() : record->items[i].spec();
        items.push_back(spec.toJson());
    }
    return std::make_shared<ConfirmProposalEventV1>(proposalId, std::move(items));
}
