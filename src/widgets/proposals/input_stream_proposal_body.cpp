#include "widgets/proposals/input_stream_proposal_body.h"

#include "utils/json_read.h"
#include "widgets/proposals/batch_proposal_table.h"
#include "widgets/proposals/proposal_kind.h"
#include "widgets/proposals/tolerant_record.h"

#include <nlohmann/json.hpp>

namespace {

std::optional<InputStreamSpec> inputStreamProposalBodyReadSpec(const nlohmann::ordered_json& json)
{
    return readTolerantRecord<InputStreamSpec>(json);
}

} // namespace

std::optional<InputStreamProposalCardState::Proposal>
parseInputStreamProposalEnvelope(const nlohmann::ordered_json& entry)
{
    if (!entry.is_object()) {
        return std::nullopt;
    }
    const auto spec = entry.find("spec");
    if (spec == entry.end() || !spec->is_object()) {
        return std::nullopt;
    }
    std::optional<InputStreamSpec> read = inputStreamProposalBodyReadSpec(*spec);
    if (!read) {
        return std::nullopt;
    }
    InputStreamProposalCardState::Proposal proposal{.spec = std::move(*read)};
    if (const auto disposition = JsonRead::lenientText(entry, "disposition")) {
        proposal.disposition = inputStreamProposalDispositionFromWire(*disposition);
    }
    if (const auto name = JsonRead::lenientText(entry, "existingStreamName")) {
        proposal.existingStreamName = *name;
    }
    return proposal;
}

namespace {

QWidget* inputStreamBatchTable(QWidget* context, const BatchKindRecord& batch,
                               const std::vector<InputStreamProposalCardState::Proposal>&)
{
    QList<BatchProposalRow> rows;
    for (const nlohmann::ordered_json& item : batch.items) {
        const InputStreamSpec spec =
            inputStreamProposalBodyReadSpec(item).value_or(InputStreamSpec());
        rows.append(BatchProposalRow{.title = spec.name(),
                                     .subtitle = InputStreamProposalCardState::batchRowLine(spec)});
    }
    return new BatchProposalTable(QStringLiteral("Where I'll check"), rows, batch.table, context);
}

const ProposalKindDescription<InputStreamProposalCardState::Proposal, InputStreamProposalCardState>&
inputStreamKind()
{
    using Proposal = InputStreamProposalCardState::Proposal;
    static const ProposalKindDescription<Proposal, InputStreamProposalCardState> kind{
        .kind = ChatPayloadKind::inputStreamProposalV1,
        .failureSentence = QStringLiteral(
            "I drafted a stream but the payload looks empty \u2014 sorry, please try again."),
        .failureName = QStringLiteral("inputStreamProposalUnreadable"),
        .failureColor = [](const QWidget* w) { return AppTheme::txtSecondary(w); },
        .read = &parseInputStreamProposalEnvelope,
        .same = &ProposalKindParts::sameSpec<Proposal>,
        .makeState = &ProposalKindParts::stateOf<Proposal, InputStreamProposalCardState>,
        .proposed = &ProposalKindParts::specOf<Proposal>,
        .edited = &ProposalKindParts::editedSpecOf<InputStreamProposalCardState>,
        .batchItem = &ProposalKindParts::specOf<Proposal>,
        .batchTable = &inputStreamBatchTable,
    };
    return kind;
}

} // namespace

QWidget* renderInputStreamProposalBody(QWidget* context, const Message& message,
                                       HitlPayloadController& controller)
{
    return renderProposalKind(inputStreamKind(), context, message, controller);
}

std::shared_ptr<const ChatResumeEvent>
composeInputStreamProposalConfirmEvent(QWidget*, const Message& message,
                                       HitlPayloadController& controller)
{
    return composeProposalKindConfirm(inputStreamKind(), message, controller);
}
