#include "widgets/proposals/project_proposal_body.h"

#include "theme/control_styles.h"
#include "widgets/proposals/batch_proposal_table.h"
#include "widgets/proposals/project_proposal_card_state.h"
#include "widgets/proposals/proposal_kind.h"
#include "widgets/proposals/tolerant_record.h"

#include <nlohmann/json.hpp>

namespace {

constexpr qsizetype kSubtitleMax = 80;
constexpr qsizetype kSubtitleCut = 77;

QWidget* projectBatchTable(QWidget* context, const BatchKindRecord& record,
                           const std::vector<ProjectProposalPayloadV1>&)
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

const ProposalKindDescription<ProjectProposalPayloadV1, ProjectProposalCardState>& projectKind()
{
    using Proposal = ProjectProposalPayloadV1;
    static const ProposalKindDescription<Proposal, ProjectProposalCardState> kind{
        .kind = ChatPayloadKind::projectProposalV1,
        .failureSentence = QStringLiteral(
            "I drafted a project but couldn't load its details here. Please try again."),
        .failureName = QStringLiteral("projectProposalUnreadable"),
        .failureStyle = &LabelStyles::muted,
        .read = &readTolerantMapRecord<ProjectProposalPayloadV1>,
        // Same projects: the same proposal ids in the same order.
        .same = &ProposalKindParts::sameProposalIndexId<Proposal>,
        .makeState = &ProposalKindParts::stateOf<Proposal, ProjectProposalCardState>,
        .proposed = [](const Proposal& item) { return item.spec().toJson(); },
        .edited = &ProposalKindParts::editedSpecOf<ProjectProposalCardState>,
        .batchItem = [](const Proposal& item) { return item.spec().toJson(); },
        .batchTable = &projectBatchTable,
    };
    return kind;
}

} // namespace

std::vector<ProjectProposalPayloadV1> readProjectProposals(const Message& message)
{
    std::vector<ProjectProposalPayloadV1> items;
    for (const nlohmann::ordered_json& entry : payloadItems(message)) {
        if (std::optional<ProjectProposalPayloadV1> item =
                readTolerantMapRecord<ProjectProposalPayloadV1>(entry)) {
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
    return renderProposalKind(projectKind(), context, message, controller);
}

std::shared_ptr<const ChatResumeEvent>
composeProjectProposalConfirmEvent(QWidget*, const Message& message,
                                   HitlPayloadController& controller)
{
    return composeProposalKindConfirm(projectKind(), message, controller);
}
