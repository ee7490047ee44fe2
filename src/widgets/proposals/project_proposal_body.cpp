#include "widgets/proposals/project_proposal_body.h"

#include "models/confirm_proposal_event_v1.h"
#include "models/interrupt_payload.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/styled_text_label.h"
#include "utils/json_read.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/batch_kind_record.h"
#include "widgets/proposals/batch_proposal_table.h"
#include "widgets/proposals/project_proposal_card.h"
#include "widgets/proposals/tolerant_record.h"

#include <nlohmann/json.hpp>

namespace {

constexpr ChatPayloadKind kKind = ChatPayloadKind::projectProposalV1;
constexpr qsizetype kSubtitleMax = 80;
constexpr qsizetype kSubtitleCut = 77;

std::optional<ProjectProposalPayloadV1> readItem(const nlohmann::ordered_json& json)
{
    if (!json.is_object()) {
        return std::nullopt;
    }
    return readTolerantRecord<ProjectProposalPayloadV1>(json);
}

// Same projects: as many, with the same proposal ids in the same order.
bool sameProjects(const ProjectProposalControllerState& record,
                  const std::vector<ProjectProposalPayloadV1>& items)
{
    if (record.items.size() != items.size() || record.states.size() != items.size()) {
        return false;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (record.items[i].proposalIndexId() != items[i].proposalIndexId()) {
            return false;
        }
    }
    return true;
}

QWidget* batchTable(QWidget* context, const BatchKindRecord& record)
{
    QList<BatchProposalRow> rows;
    for (const nlohmann::ordered_json& item : record.items) {
        std::optional<ProjectProposalSpec> spec;
        try {
            spec = ProjectProposalSpec::fromJson(item);
        } catch (const std::exception&) {
            spec.reset();
        }
        BatchProposalRow row;
        if (spec) {
            row.title = spec->name();
            row.subtitle = projectBatchSubtitle(spec->brief());
        }
        rows.append(std::move(row));
    }
    return new BatchProposalTable(QStringLiteral("Projects I'd start for you"), rows, record.table,
                                  context);
}

} // namespace

std::vector<ProjectProposalPayloadV1> readProjectProposals(const Message& message)
{
    std::vector<ProjectProposalPayloadV1> items;
    for (const nlohmann::ordered_json& entry : payloadItems(message)) {
        if (std::optional<ProjectProposalPayloadV1> item = readItem(entry)) {
            items.push_back(std::move(*item));
        }
    }
    return items;
}

std::optional<QString> projectBatchSubtitle(const std::optional<QString>& brief)
{
    if (!brief || brief->isEmpty()) {
        return std::nullopt;
    }
    if (brief->size() <= kSubtitleMax) {
        return *brief;
    }
    QString cut = brief->left(kSubtitleCut);
    // Never half a character: a surrogate pair stays whole or goes.
    if (cut.back().isHighSurrogate()) {
        cut.chop(1);
    }
    return cut + QStringLiteral("...");
}

QWidget* renderProjectProposalBody(QWidget* context, const Message& message,
                                   HitlPayloadController& controller)
{
    std::vector<ProjectProposalPayloadV1> items = readProjectProposals(message);
    if (items.empty()) {
        controller.unreadable = true;
        auto* text = new StyledTextLabel(
            QStringLiteral(
                "I drafted a project but couldn't load its details here. Please try again."),
            AppTheme::bodyMedium, LabelStyles::muted, context);
        text->setObjectName(QStringLiteral("projectProposalUnreadable"));
        text->setAccessibleName(text->text());
        return text;
    }
    if (items.size() >= 2) {
        std::vector<nlohmann::ordered_json> specs;
        for (const ProjectProposalPayloadV1& item : items) {
            specs.push_back(item.spec().toJson());
        }
        return batchTable(context, settleBatchKindRecord(controller, kKind, std::move(specs)));
    }
    auto* record = std::any_cast<ProjectProposalControllerState>(&controller.kindState);
    if (!record || !sameProjects(*record, items)) {
        ProjectProposalControllerState fresh;
        for (const ProjectProposalPayloadV1& item : items) {
            fresh.states.push_back(std::make_shared<ProjectProposalCardState>(item));
        }
        fresh.items = std::move(items);
        controller.kindState = std::move(fresh);
        record = std::any_cast<ProjectProposalControllerState>(&controller.kindState);
    }
    return new ProjectProposalCard(record->states.front(), context);
}

std::shared_ptr<const ChatResumeEvent>
composeProjectProposalConfirmEvent(QWidget*, const Message& message,
                                   HitlPayloadController& controller)
{
    if (const auto* record = std::any_cast<ProjectProposalControllerState>(&controller.kindState)) {
        ConfirmProposalEventV1::Items specs;
        for (std::size_t i = 0; i < record->items.size(); ++i) {
            const auto& state = i < record->states.size() ? record->states[i] : nullptr;
            const ProjectProposalSpec spec =
                state && state->isMounted() ? state->composeEditedSpec() : record->items[i].spec();
            specs.push_back(spec.toJson());
        }
        return std::make_shared<ConfirmProposalEventV1>(payloadProposalId(message),
                                                        std::move(specs));
    }
    return composeBatchConfirmEvent(message, controller, kKind);
}
