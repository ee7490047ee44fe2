#include "widgets/proposals/routine_proposal_body.h"

#include "theme/control_styles.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/scaled_gap.h"
#include "widgets/proposals/batch_proposal_table.h"
#include "widgets/proposals/proposal_item_description.h"
#include "widgets/proposals/proposal_kind.h"
#include "widgets/proposals/read_only_value.h"
#include "widgets/proposals/supporting_value.h"
#include "widgets/proposals/tolerant_record.h"

#include <QHBoxLayout>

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

using RoutineCardState = ProposalCardState<RoutineProposalPayloadV1>;

bool isAdjustExisting(const RoutineProposalPayloadV1& proposal)
{
    return proposal.disposition() == QLatin1String(RoutineProposalPayloadV1::kAdjustExisting);
}

// The spec as the user left it: the trimmed name and action (an emptied field is sent empty);
// the intent, schedule, zone and schedule label as proposed.
RoutineProposalSpecV1 editedRoutineSpec(const RoutineCardState& state)
{
    return state.item().spec().copyWith(state.trimmed(QStringLiteral("name")),
                                        state.trimmed(QStringLiteral("action")));
}

// Empty while editing. A new routine: the trimmed name. An adjustment: "Adjusting: " and the
// trimmed name, else the existing routine's trimmed name; empty when both are.
QString routineHeroTitle(const RoutineCardState& state)
{
    if (state.isEditing()) {
        return {};
    }
    const QString name = state.trimmed(QStringLiteral("name"));
    if (!isAdjustExisting(state.item())) {
        return name;
    }
    if (!name.isEmpty()) {
        return QStringLiteral("Adjusting: ") + name;
    }
    const QString existing = state.item().existingRoutineName().value_or(QString()).trimmed();
    return existing.isEmpty() ? QString() : QStringLiteral("Adjusting: ") + existing;
}

// The field blocks of a new routine, in display order (the name only while editing).
QList<ProposalFieldSchema> routineSchema(RoutineCardState& state)
{
    const RoutineProposalSpecV1& spec = state.item().spec();
    QList<ProposalFieldSchema> schema;
    if (state.isEditing()) {
        schema.append(state.textBlock(QStringLiteral("name")));
    }
    schema.append(state.editableBlock(QStringLiteral("action")));
    if (!spec.cadenceLabel().trimmed().isEmpty()) {
        schema.append({QStringLiteral("cadenceLabel"), QStringLiteral("When"), QString(),
                       [text = spec.cadenceLabel()](QWidget*) -> QWidget* {
                           return new ReadOnlyValue(text);
                       }});
    }
    if (!spec.intent().trimmed().isEmpty()) {
        schema.append(
            {QStringLiteral("intent"), QStringLiteral("Why"), QString(),
             [text = spec.intent()](QWidget*) -> QWidget* { return new SupportingValue(text); }});
    }
    return schema;
}

// The field blocks of an adjustment, in display order (the name only while editing).
QList<ProposalFieldSchema> routineAdjustSchema(RoutineCardState& state)
{
    const QString note = state.item().adjustmentNote().value_or(QString()).trimmed();
    const QString schedule = state.item().spec().cadenceLabel().trimmed();
    QList<ProposalFieldSchema> schema;
    if (state.isEditing()) {
        schema.append(state.textBlock(QStringLiteral("name")));
    }
    if (!note.isEmpty()) {
        schema.append({QStringLiteral("adjustmentNote"), QStringLiteral("What's changing"),
                       QString(),
                       [note](QWidget*) -> QWidget* { return new SupportingValue(note); }});
    }
    if (!schedule.isEmpty()) {
        schema.append({QStringLiteral("cadenceLabel"), QStringLiteral("New schedule"), QString(),
                       [schedule](QWidget*) -> QWidget* { return new ReadOnlyValue(schedule); }});
    }
    if (note.isEmpty() && schedule.isEmpty()) {
        schema.append({QStringLiteral("adjustmentNote"), QStringLiteral("What's changing"),
                       QString(), [](QWidget*) -> QWidget* {
                           return new ReadOnlyValue(
                               QStringLiteral("I'm adjusting this check-in's schedule."));
                       }});
    }
    return schema;
}

// The "Adjustment" chip, 8 px, then the edit toggle.
QWidget* adjustmentTrailing(QWidget* editToggle)
{
    auto* trailing = new QWidget;
    trailing->setObjectName(QStringLiteral("routineHeadingTrailing"));
    auto* row = new QHBoxLayout(trailing);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* chip = new ElegantToneChip(QStringLiteral("Adjustment"), ElegantTone::info);
    chip->setObjectName(QStringLiteral("routineAdjustmentChip"));
    chip->setAccessibleName(chip->label());
    row->addWidget(chip, 0, Qt::AlignVCenter);
    row->addWidget(new ScaledGap(0, 8));
    row->addWidget(editToggle, 0, Qt::AlignVCenter);
    return trailing;
}

InteractiveProposalCard::Config routineCardConfig(RoutineCardState& state,
                                                  const std::function<void()>&, QWidget* editToggle)
{
    const RoutineProposalPayloadV1& proposal = state.item();
    const bool adjust = isAdjustExisting(proposal);
    InteractiveProposalCard::Config config;
    config.heading = adjust
                         ? QStringLiteral("I'd rather adjust a check-in you already have running")
                         : QStringLiteral("Here's a check-in I'd schedule for you");
    config.heroTitle = routineHeroTitle(state);
    config.heardText = state.heardWhileEditing(proposal.reasoning());
    config.schema = adjust ? routineAdjustSchema(state) : routineSchema(state);
    config.afterFields = clarifySectionFor(proposal.ambiguities());
    config.headingTrailing = adjust ? adjustmentTrailing(editToggle) : editToggle;
    return config;
}

const ProposalCardDescription<RoutineProposalPayloadV1>& routineCard()
{
    using Item = RoutineProposalPayloadV1;
    static const ProposalCardDescription<Item> card{
        .cardName = QStringLiteral("RoutineProposalCard"),
        .texts =
            {
                {{.key = QStringLiteral("name"),
                  .label = QStringLiteral("Name"),
                  .description = QStringLiteral("What I call this check-in."),
                  .hint = QStringLiteral("e.g. \"Morning news round-up\"")},
                 [](const Item& item) { return item.spec().name(); }},
                {{.key = QStringLiteral("action"),
                  .label = QStringLiteral("What I will do"),
                  .description = QStringLiteral("The work I do each time this runs."),
                  .hint = QStringLiteral(
                      "e.g. \"Pull the overnight mentions and send me a short summary\""),
                  .options = {.maxLines = 4,
                              .keyboard = ProposalTextField::KeyboardType::multiline}},
                 [](const Item& item) { return item.spec().action(); }},
            },
        .config = &routineCardConfig,
    };
    return card;
}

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

} // namespace

DescribedPayloadKind routineProposalKind()
{
    return describedPayloadKind(indexedSpecKind<RoutineProposalPayloadV1, RoutineCardState>(
        ChatPayloadKind::routineProposalV1,
        QStringLiteral(
            "I drafted a check-in but couldn't load its details here. Please try again."),
        QStringLiteral("routineProposalUnreadable"), &routineBatchTable,
        RoutineCardState::maker(&routineCard),
        [](const RoutineCardState& state) { return editedRoutineSpec(state).toJson(); }));
}
