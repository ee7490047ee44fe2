#include "widgets/proposals/sequence_proposal_body.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "widgets/proposals/batch_proposal_table.h"
#include "widgets/proposals/proposal_item_description.h"
#include "widgets/proposals/proposal_kind.h"
#include "widgets/proposals/read_only_value.h"
#include "widgets/proposals/supporting_value.h"
#include "widgets/proposals/tolerant_record.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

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

using SequenceCardState = ProposalCardState<SequenceProposalPayloadV1>;

// The label column of a step: its trimmed schedule label, else "Day " and its day offset.
QString stepLabel(const SequenceProposalStepV1& step)
{
    const QString label = step.cadenceLabel().trimmed();
    return label.isEmpty() ? QStringLiteral("Day ") + QString::number(step.offsetDays()) : label;
}

constexpr double kStepLabelWidth = 52;

// The label column of a step: 52 px wide at the zoom around it.
class StepLabel final : public StyledTextLabel {
public:
    explicit StepLabel(const QString& text)
        : StyledTextLabel(text, TextStyles::smallAction.withHeight(1.55), LabelStyles::muted)
    {
        setObjectName(QStringLiteral("sequenceStepLabel"));
        applyWidth();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        StyledTextLabel::changeEvent(event);
        if (event->type() == QEvent::ParentChange || event->type() == QEvent::FontChange) {
            applyWidth();
        }
    }

private:
    void applyWidth() { setFixedWidth(ZoomScope::pxi(this, kStepLabelWidth)); }
};

QWidget* stepRow(const SequenceProposalStepV1& step)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("sequenceStepRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QString label = stepLabel(step);
    const QString brief = step.brief().trimmed();
    layout->addWidget(new StepLabel(label), 0, Qt::AlignTop);
    layout->addSpacing(8);
    auto* text = new StyledTextLabel(brief, AppTheme::bodyMedium, LabelStyles::primary);
    text->setObjectName(QStringLiteral("sequenceStepBrief"));
    layout->addWidget(text, 1, Qt::AlignTop);
    row->setAccessibleName(label + QStringLiteral(": ") + brief);
    return row;
}

QWidget* stepsTimeline(const QList<SequenceProposalStepV1>& steps)
{
    auto* timeline = new QWidget;
    timeline->setObjectName(QStringLiteral("sequenceStepsTimeline"));
    auto* column = new QVBoxLayout(timeline);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // In the order of the list, not by the steps' own order numbers.
    for (const SequenceProposalStepV1& step : steps) {
        column->addWidget(stepRow(step));
    }
    return timeline;
}

// The field blocks in display order: the name while editing, what the plan does (when it
// says), its steps (when it has any) and what happens after a reply.
QList<ProposalFieldSchema> sequenceSchema(SequenceCardState& state)
{
    const SequenceProposalSpecV1& spec = state.item().spec();
    QList<ProposalFieldSchema> schema;
    if (state.isEditing()) {
        schema.append(state.textBlock(QStringLiteral("name")));
    }
    const QString description = spec.description().value_or(QString());
    if (!description.trimmed().isEmpty()) {
        schema.append(
            {QStringLiteral("description"), QStringLiteral("What it does"), QString(),
             [description](QWidget*) -> QWidget* { return new SupportingValue(description); }});
    }
    if (!spec.steps().isEmpty()) {
        schema.append({QStringLiteral("steps"), QStringLiteral("Steps"), QString(),
                       [steps = spec.steps()](QWidget*) { return stepsTimeline(steps); }});
    }
    const QString afterReply = spec.stopOnReply()
                                   ? QStringLiteral("Stops automatically when they reply.")
                                   : QStringLiteral("Keeps going even after they reply.");
    schema.append({QStringLiteral("stopOnReply"), QStringLiteral("After a reply"), QString(),
                   [afterReply](QWidget*) -> QWidget* { return new ReadOnlyValue(afterReply); }});
    return schema;
}

const ProposalCardDescription<SequenceProposalPayloadV1>& sequenceCard()
{
    using Item = SequenceProposalPayloadV1;
    static const ProposalCardDescription<Item> card{
        .cardName = QStringLiteral("SequenceProposalCard"),
        .texts = {{{.key = QStringLiteral("name"),
                    .label = QStringLiteral("Name"),
                    .description = QStringLiteral("What I call this follow-up plan."),
                    .hint = QStringLiteral("e.g. \"Post-meeting follow-up\"")},
                   [](const Item& item) { return item.spec().name(); }}},
        .config =
            [](SequenceCardState& state, const std::function<void()>&, QWidget* editToggle) {
                InteractiveProposalCard::Config config;
                config.heading = QStringLiteral("Here's a follow-up plan I'd set up for you");
                config.heroTitle = state.heroTitle(QStringLiteral("name"));
                config.heardText = state.heardWhileEditing(state.item().reasoning());
                config.schema = sequenceSchema(state);
                config.afterFields = clarifySectionFor(state.item().ambiguities());
                config.headingTrailing = editToggle;
                return config;
            },
    };
    return card;
}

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

} // namespace

DescribedPayloadKind sequenceProposalKind()
{
    return describedPayloadKind(indexedSpecKind<SequenceProposalPayloadV1, SequenceCardState>(
        ChatPayloadKind::sequenceProposalV1,
        QStringLiteral(
            "I drafted a follow-up plan but couldn't load its details here. Please try again."),
        QStringLiteral("sequenceProposalUnreadable"), &sequenceBatchTable,
        SequenceCardState::maker(&sequenceCard), [](const SequenceCardState& state) {
            // The spec as proposed with the trimmed name (an emptied name is sent empty).
            return state.item().spec().copyWith(state.trimmed(QStringLiteral("name"))).toJson();
        }));
}
