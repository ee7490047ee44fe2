#include "widgets/proposals/widget_proposal_body.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "utils/json_read.h"
#include "widgets/proposals/proposal_card_support.h"
#include "widgets/proposals/proposal_item_description.h"
#include "widgets/proposals/proposal_kind.h"
#include "widgets/proposals/update_badge.h"

#include <nlohmann/json.hpp>

std::optional<WidgetProposalEnvelope>
parseWidgetProposalEnvelope(const nlohmann::ordered_json& entry)
{
    WidgetProposalEnvelope envelope;
    const auto read = readTolerantEntrySpec<WidgetSpec>(entry);
    if (!read) {
        return std::nullopt;
    }
    envelope.spec = *read;
    envelope.disposition =
        widgetProposalDispositionFromWire(JsonRead::lenientText(entry, "disposition"));
    envelope.existingWidgetName = JsonRead::lenientText(entry, "existingWidgetName");
    envelope.headline = JsonRead::lenientText(entry, "headline");
    return envelope;
}

namespace {

using WidgetCardState = ProposalCardState<WidgetProposalEnvelope>;

// The label of a tile shape: a known shape's name, else the id itself.
QString shapeLabel(const QString& shapeId)
{
    static const std::pair<const char*, const char*> kLabels[] = {
        {"generic.subject-pulse", "Subject pulse"},
        {"restaurant.floor-pulse", "Restaurant floor pulse"},
        {"poultry.shed-pulse", "Poultry shed pulse"},
        {"retail.floor-pulse", "Retail floor pulse"},
        {"common.competitors", "Competitor watch"},
        {"common.mentions-dossier", "Mentions dossier"},
        {"marketing.signal", "Marketing signal"},
    };
    for (const auto& [id, label] : kLabels) {
        if (shapeId == QLatin1String(id)) {
            return QString::fromLatin1(label);
        }
    }
    return shapeId;
}

// What the subject field says: the trimmed headline, else "(unknown Subject)" for a subject id,
// else "(new \u2014 will create on confirm)".
QString subjectText(const std::optional<QString>& headline, const QString& subjectId)
{
    const QString trimmed = headline.value_or(QString()).trimmed();
    if (!trimmed.isEmpty()) {
        return trimmed;
    }
    return subjectId.isEmpty() ? QStringLiteral("(new \u2014 will create on confirm)")
                               : QStringLiteral("(unknown Subject)");
}

QWidget* subjectStrip(const std::optional<QString>& headline, const QString& subjectId)
{
    const QString text = subjectText(headline, subjectId);
    if (!headline.value_or(QString()).trimmed().isEmpty()) {
        return ProposalCardSupport::neutralChip(text);
    }
    auto* note = new ClampedTextLabel(text, AppTheme::bodyMedium, &AppTheme::txtTertiary);
    note->setObjectName(QStringLiteral("widgetSubjectNote"));
    note->setItalic(true);
    note->setAccessibleName(text);
    return note;
}

// The five field blocks in display order, in both modes; a size pick changes the spec and then
// calls `rebuild`.
QList<ProposalFieldSchema> widgetSchema(WidgetCardState& state,
                                        const std::function<void()>& rebuild)
{
    const WidgetProposalEnvelope& widget = state.item();
    QList<ProposalFieldSchema> schema;
    schema.append({QStringLiteral("subjectId"), QStringLiteral("What I'll watch"), QString(),
                   [headline = widget.headline, subjectId = widget.spec.subjectId()](QWidget*) {
                       return subjectStrip(headline, subjectId);
                   }});
    schema.append(state.editableBlock(QStringLiteral("synthesisFocus")));
    schema.append(state.editableBlock(QStringLiteral("actionPolicy")));
    schema.append({QStringLiteral("shapeId"), QStringLiteral("Tile shape"), QString(),
                   [label = shapeLabel(widget.spec.shapeId())](QWidget*) {
                       return ProposalCardSupport::neutralChip(label);
                   }});
    const WidgetSize size = widget.spec.size().value_or(WidgetSize::medium);
    const auto sizeLabel = [](WidgetSize value) { return wireString(value); };
    if (!state.isEditing()) {
        schema.append({QStringLiteral("size"), QStringLiteral("Tile size"), QString(),
                       [label = sizeLabel(size)](QWidget*) {
                           return ProposalCardSupport::neutralChip(label);
                       }});
        return schema;
    }
    const auto pickSize = state.pick<int>(rebuild, [](WidgetProposalEnvelope& item, int value) {
        item.spec = item.spec.copyWith(std::nullopt, std::nullopt, WidgetSize(value));
    });
    schema.append({QStringLiteral("size"), QStringLiteral("Tile size"), QString(),
                   [size, sizeLabel, pickSize](QWidget*) -> QWidget* {
                       QList<ProposalCardSupport::Choice> choices;
                       for (const WidgetSize choice :
                            {WidgetSize::small, WidgetSize::medium, WidgetSize::large}) {
                           choices.append({sizeLabel(choice), int(choice)});
                       }
                       return ProposalCardSupport::chipPicker(choices, int(size), pickSize,
                                                              QStringLiteral("widgetSizePicker"));
                   }});
    return schema;
}

const ProposalCardDescription<WidgetProposalEnvelope>& widgetCard()
{
    using Item = WidgetProposalEnvelope;
    const ProposalTextFieldOptions brief{.maxLines = 3,
                                         .keyboard = ProposalTextField::KeyboardType::multiline};
    static const ProposalCardDescription<Item> card{
        .cardName = QStringLiteral("WidgetProposalCard"),
        .texts =
            {
                {{.key = QStringLiteral("synthesisFocus"),
                  .label = QStringLiteral("What to pay attention to"),
                  .description = QStringLiteral(
                      "Keep it concise \u2014 the EA reads this as your editorial brief."),
                  .hint = QStringLiteral(
                      "e.g. \"Pay attention to pricing announcements and PR moves.\""),
                  .options = brief},
                 [](const Item& item) { return item.spec.synthesisFocus(); }},
                {{.key = QStringLiteral("actionPolicy"),
                  .label = QStringLiteral("How I should advise"),
                  .description = QStringLiteral("What kinds of recommendations to surface "
                                                "\u2014 and which to suppress."),
                  .hint = QStringLiteral("e.g. \"Recommend pricing-response moves; never "
                                         "suggest marketing pivots.\""),
                  .options = brief},
                 [](const Item& item) { return item.spec.actionPolicy(); }},
            },
        .config =
            [](WidgetCardState& state, const std::function<void()>& rebuild, QWidget* editToggle) {
                const WidgetProposalEnvelope& widget = state.item();
                const bool update = widget.disposition == WidgetProposalDisposition::update;
                InteractiveProposalCard::Config config;
                config.heading = update ? QStringLiteral("Here's the refresh I drafted")
                                        : QStringLiteral("Here's the widget I drafted");
                // While not editing: the trimmed headline, else the trimmed existing name.
                if (!state.isEditing()) {
                    const QString headline = widget.headline.value_or(QString()).trimmed();
                    config.heroTitle = headline.isEmpty()
                                           ? widget.existingWidgetName.value_or(QString()).trimmed()
                                           : headline;
                }
                config.schema = widgetSchema(state, rebuild);
                if (update) {
                    config.badge = new UpdateBadge(
                        widget.existingWidgetName,
                        {.noun = QStringLiteral("widget"), .verb = QStringLiteral("refresh")});
                }
                config.headingTrailing = editToggle;
                return config;
            },
    };
    return card;
}

} // namespace

DescribedPayloadKind widgetProposalKind()
{
    return describedPayloadKind(ProposalKindDescription<WidgetProposalEnvelope, WidgetCardState>{
        .kind = ChatPayloadKind::widgetProposalV1,
        .failureSentence = QStringLiteral(
            "I drafted a widget but the payload looks empty \u2014 sorry, please try again."),
        .failureName = QStringLiteral("widgetProposalUnreadable"),
        .failureStyle = &LabelStyles::muted,
        .read = &parseWidgetProposalEnvelope,
        .same = &ProposalKindParts::sameSpec<WidgetProposalEnvelope>,
        .makeState = WidgetCardState::maker(&widgetCard),
        .proposed = &ProposalKindParts::specOf<WidgetProposalEnvelope>,
        // The spec as the user left it: the trimmed attention and advice texts (an emptied
        // field is sent empty) and the picked size; everything else as proposed.
        .edited =
            [](const WidgetCardState& state) {
                return state.item()
                    .spec
                    .copyWith(state.trimmed(QStringLiteral("synthesisFocus")),
                              state.trimmed(QStringLiteral("actionPolicy")))
                    .toJson();
            },
        .columnName = QStringLiteral("widgetProposalColumn"),
    });
}
