#include "widgets/proposals/project_proposal_body.h"

#include "theme/control_styles.h"
#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/wrap_layout.h"
#include "utils/project_date_format.h"
#include "widgets/proposals/batch_proposal_table.h"
#include "widgets/proposals/project_member_chip.h"
#include "widgets/proposals/proposal_item_description.h"
#include "widgets/proposals/proposal_kind.h"
#include "widgets/proposals/read_only_value.h"
#include "widgets/proposals/supporting_value.h"
#include "widgets/proposals/tolerant_record.h"

#include <QVBoxLayout>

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

using ProjectCardState = ProposalCardState<ProjectProposalPayloadV1>;

// The field blocks in display order: the name (only while editing), what it is, the target
// date and the members it starts with, each of the last three only when there is one.
QList<ProposalFieldSchema> projectSchema(ProjectCardState& state)
{
    QList<ProposalFieldSchema> schema;
    const ProjectProposalSpec& spec = state.item().spec();
    if (state.isEditing()) {
        schema.append(state.textBlock(QStringLiteral("name")));
    }
    const QString brief = spec.brief().value_or(QString());
    if (!brief.trimmed().isEmpty()) {
        schema.append({QStringLiteral("brief"), QStringLiteral("What it is"), QString(),
                       [brief](QWidget*) -> QWidget* { return new SupportingValue(brief); }});
    }
    const QString targetDate = spec.targetDate().value_or(QString());
    if (!targetDate.trimmed().isEmpty()) {
        schema.append({QStringLiteral("targetDate"), QStringLiteral("Target date"), QString(),
                       [targetDate](QWidget*) -> QWidget* {
                           return new ReadOnlyValue(formatProjectDate(targetDate));
                       }});
    }
    const QList<ProjectProposalMemberLink> members = spec.initialMemberLinks();
    if (!members.isEmpty()) {
        schema.append({QStringLiteral("members"), QStringLiteral("Starting with"), QString(),
                       [members](QWidget*) -> QWidget* {
                           auto* list = new QWidget;
                           list->setObjectName(QStringLiteral("projectMemberChipList"));
                           auto* wrap = new WrapLayout(list, 6, 6);
                           wrap->setContentsMargins(0, 0, 0, 0);
                           for (const ProjectProposalMemberLink& link : members) {
                               wrap->addWidget(new ProjectMemberChip(link));
                           }
                           return list;
                       }});
    }
    return schema;
}

// "I'd like to clarify" over one bullet per open question, or null without any.
QWidget* projectClarifySection(const QList<ProjectProposalAmbiguity>& ambiguities)
{
    if (ambiguities.isEmpty()) {
        return nullptr;
    }
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("projectClarify"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new ElegantSectionLabel(QStringLiteral("I'd like to clarify")));
    column->addWidget(new ScaledGap(6));
    for (const ProjectProposalAmbiguity& ambiguity : ambiguities) {
        column->addWidget(new ElegantBulletRow(ambiguity.question()));
        column->addWidget(new ScaledGap(6));
    }
    return section;
}

const ProposalCardDescription<ProjectProposalPayloadV1>& projectCard()
{
    using Item = ProjectProposalPayloadV1;
    static const ProposalCardDescription<Item> card{
        .cardName = QStringLiteral("ProjectProposalCard"),
        .texts = {{{.key = QStringLiteral("name"),
                    .label = QStringLiteral("Name"),
                    .description = QStringLiteral("What to call this project."),
                    .hint = QStringLiteral("e.g. \"Q3 website refresh\""),
                    .accessibleName = QStringLiteral("Project name")},
                   [](const Item& item) { return item.spec().name(); }}},
        .config =
            [](ProjectCardState& state, const std::function<void()>&, QWidget* editToggle) {
                InteractiveProposalCard::Config config;
                config.heading = QStringLiteral("Here's a project I'd set up for you");
                config.heroTitle = state.heroTitle(QStringLiteral("name"));
                config.heardText = state.heardWhileEditing(state.item().reasoning());
                config.schema = projectSchema(state);
                config.afterFields = projectClarifySection(state.item().ambiguities());
                config.headingTrailing = editToggle;
                return config;
            },
    };
    return card;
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

DescribedPayloadKind projectProposalKind()
{
    using Proposal = ProjectProposalPayloadV1;
    return describedPayloadKind(ProposalKindDescription<Proposal, ProjectCardState>{
        .kind = ChatPayloadKind::projectProposalV1,
        .failureSentence = QStringLiteral(
            "I drafted a project but couldn't load its details here. Please try again."),
        .failureName = QStringLiteral("projectProposalUnreadable"),
        .failureStyle = &LabelStyles::muted,
        .read = &readTolerantMapRecord<ProjectProposalPayloadV1>,
        // Same projects: the same proposal ids in the same order.
        .same = &ProposalKindParts::sameProposalIndexId<Proposal>,
        .makeState = ProjectCardState::maker(&projectCard),
        .proposed = [](const Proposal& item) { return item.spec().toJson(); },
        // The spec as proposed with the trimmed name (an emptied name is sent empty).
        .edited =
            [](const ProjectCardState& state) {
                return state.item().spec().copyWith(state.trimmed(QStringLiteral("name"))).toJson();
            },
        .batchItem = [](const Proposal& item) { return item.spec().toJson(); },
        .batchTable = &projectBatchTable,
    });
}
