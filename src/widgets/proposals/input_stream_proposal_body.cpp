#include "widgets/proposals/input_stream_proposal_body.h"

#include "models/confirm_proposal_event_v1.h"
#include "models/interrupt_payload.h"
#include "theme/app_theme.h"
#include "theme/ui/styled_text_label.h"
#include "utils/json_read.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/batch_kind_record.h"
#include "widgets/proposals/batch_proposal_table.h"
#include "widgets/proposals/input_stream_proposal_card.h"
#include "widgets/proposals/tolerant_record.h"

#include <nlohmann/json.hpp>

namespace {

const char* const kInputStreamProposalBodyUnreadableText =
    "I drafted a stream but the payload looks empty \u2014 sorry, please try again.";
constexpr ChatPayloadKind kKind = ChatPayloadKind::inputStreamProposalV1;

std::optional<InputStreamSpec> inputStreamProposalBodyReadSpec(const nlohmann::ordered_json& json)
{
    return readTolerantRecord<InputStreamSpec>(json);
}

bool sameStream(const InputStreamControllerState& record,
                const InputStreamProposalCardState::Proposal& proposal)
{
    return record.proposals.size() == 1 && record.states.size() == 1 &&
           record.proposals.front().spec.toJson() == proposal.spec.toJson();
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
    const auto disposition = entry.find("disposition");
    if (disposition != entry.end() && disposition->is_string()) {
        proposal.disposition = inputStreamProposalDispositionFromWire(
            QString::fromStdString(disposition->get<std::string>()));
    }
    const auto name = entry.find("existingStreamName");
    if (name != entry.end() && name->is_string()) {
        proposal.existingStreamName = QString::fromStdString(name->get<std::string>());
    }
    return proposal;
}

QWidget* renderInputStreamProposalBody(QWidget* context, const Message& message,
                                       HitlPayloadController& controller)
{
    std::vector<InputStreamProposalCardState::Proposal> proposals;
    for (const nlohmann::ordered_json& entry : payloadItems(message)) {
        if (auto proposal = parseInputStreamProposalEnvelope(entry)) {
            proposals.push_back(std::move(*proposal));
        }
    }
    if (proposals.empty()) {
        controller.unreadable = true;
        auto* text = new StyledTextLabel(
            QString::fromUtf8(kInputStreamProposalBodyUnreadableText), AppTheme::bodyMedium,
            [](const QWidget* w) { return AppTheme::txtSecondary(w); }, context);
        text->setObjectName(QStringLiteral("inputStreamProposalUnreadable"));
        text->setAccessibleName(text->text());
        return text;
    }

    if (proposals.size() == 1) {
        auto* record = std::any_cast<InputStreamControllerState>(&controller.kindState);
        if (!record || !sameStream(*record, proposals.front())) {
            InputStreamControllerState fresh;
            fresh.states.push_back(
                std::make_shared<InputStreamProposalCardState>(proposals.front()));
            fresh.proposals = std::move(proposals);
            controller.kindState = std::move(fresh);
            record = std::any_cast<InputStreamControllerState>(&controller.kindState);
        }
        return new InputStreamProposalCard(record->states.front(), context);
    }

    std::vector<nlohmann::ordered_json> items;
    for (const auto& proposal : proposals) {
        items.push_back(proposal.spec.toJson());
    }
    const BatchKindRecord& batch = settleBatchKindRecord(controller, kKind, std::move(items));
    QList<BatchProposalRow> rows;
    for (const nlohmann::ordered_json& item : batch.items) {
        const InputStreamSpec spec =
            inputStreamProposalBodyReadSpec(item).value_or(InputStreamSpec());
        rows.append(BatchProposalRow{.title = spec.name(),
                                     .subtitle = InputStreamProposalCardState::batchRowLine(spec)});
    }
    return new BatchProposalTable(QStringLiteral("Where I'll check"), rows, batch.table, context);
}

std::shared_ptr<const ChatResumeEvent>
composeInputStreamProposalConfirmEvent(QWidget*, const Message& message,
                                       HitlPayloadController& controller)
{
    if (batchKindRecord(controller, kKind)) {
        return composeBatchConfirmEvent(message, controller, kKind);
    }
    const QString proposalId = payloadProposalId(message);
    const auto* record = std::any_cast<InputStreamControllerState>(&controller.kindState);
    if (!record) {
        return std::make_shared<ConfirmProposalEventV1>(proposalId);
    }
    ConfirmProposalEventV1::Items items;
    for (size_t i = 0; i < record->proposals.size(); ++i) {
        const auto& state = i < record->states.size() ? record->states[i] : nullptr;
        const InputStreamSpec spec =
            state && state->isMounted() ? state->composeEditedSpec() : record->proposals[i].spec;
        items.push_back(spec.toJson());
    }
    return std::make_shared<ConfirmProposalEventV1>(proposalId, std::move(items));
}
