#include "widgets/proposals/sequence_proposal_body.h"

#include "theme/control_styles.h"
#include "widgets/proposals/batch_proposal_table.h"
#include "widgets/proposals/proposal_kind.h"
#include "widgets/proposals/sequence_proposal_card_state.h"
#include "widgets/proposals/tolerant_record.h"

#include <nlohmann/json.hpp>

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

namespace {

QWidget* sequenceBatchTable(QWidget* context, const BatchKindRecord& record,
                            const std::vector<SequenceProposalPayloadV1>&)
{
    QList<BatchProposalRow> rows;
    for (const nlohmann::ordered_json& item : record.items) {
        if (const auto spec = SequenceProposalSpecV1::fromJson(item)) {
            rows.append(sequenceBatchRow(*spec));
        }
    }
    return new BatchProposalTable(QStringLiteral("Plans I'd set up for you"), rows, record.table,
                                  context);
}

const ProposalKindDescription<SequenceProposalPayloadV1, SequenceProposalCardState>& sequenceKind()
{
    static const auto kind = indexedSpecKind<SequenceProposalPayloadV1, SequenceProposalCardState>(
        ChatPayloadKind::sequenceProposalV1,
        QStringLiteral(
            "I drafted a follow-up plan but couldn't load its details here. Please try again."),
        QStringLiteral("sequenceProposalUnreadable"), &sequenceBatchTable);
    return kind;
}

} // namespace

QWidget* renderSequenceProposalBody(QWidget* context, const Message& message,
                                    HitlPayloadController& controller)
{
    return renderProposalKind(sequenceKind(), context, message, controller);
}

std::shared_ptr<const ChatResumeEvent>
composeSequenceProposalConfirmEvent(QWidget*, const Message& message,
                                    HitlPayloadController& controller)
{
    return composeProposalKindConfirm(sequenceKind(), message, controller);
}
