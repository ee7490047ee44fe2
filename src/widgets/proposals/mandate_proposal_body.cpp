#include "widgets/proposals/mandate_proposal_body.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/wrap_layout.h"
#include "utils/json_read.h"
#include "widgets/proposals/proposal_card_support.h"
#include "widgets/proposals/proposal_item_description.h"
#include "widgets/proposals/proposal_kind.h"
#include "widgets/proposals/read_only_value.h"
#include "widgets/proposals/update_badge.h"

#include <QRegularExpression>
#include <QVBoxLayout>

#include <array>
#include <utility>

#include <nlohmann/json.hpp>

using namespace ProposalCardSupport;

namespace {

using MandateCardState = ProposalCardState<MandateProposal>;

constexpr qsizetype kActionLabelLimit = 40;

constexpr std::array<std::pair<MandateActionType, const char*>, 6> kActionTypes{{
    {MandateActionType::EMPTY_ACTION, "Observe only"},
    {MandateActionType::NOTIFY, "Notify me"},
    {MandateActionType::ALERT, "Alert me"},
    {MandateActionType::DRAFT, "Draft a reply"},
    {MandateActionType::EXECUTE, "Take action"},
    {MandateActionType::ESCALATE, "Escalate to a human"},
}};

struct PriorityLook {
    MandateSpecPriority priority;
    const char* label;
    ElegantTone tone;
};

constexpr std::array<PriorityLook, 4> kPriorities{{
    {MandateSpecPriority::LOW, "low", ElegantTone::info},
    {MandateSpecPriority::MEDIUM, "medium", ElegantTone::neutral},
    {MandateSpecPriority::HIGH, "high", ElegantTone::warning},
    {MandateSpecPriority::URGENT, "urgent", ElegantTone::critical},
}};

QString pipelineLabel(const QString& pipeline)
{
    static const QList<std::pair<QString, QString>> kNames = {
        {QStringLiteral("twitter"), QStringLiteral("Twitter")},
        {QStringLiteral("news"), QStringLiteral("News")},
        {QStringLiteral("youtube"), QStringLiteral("YouTube")},
        {QStringLiteral("linkedin"), QStringLiteral("LinkedIn")},
        {QStringLiteral("instagram"), QStringLiteral("Instagram")},
        {QStringLiteral("facebook"), QStringLiteral("Facebook")},
    };
    for (const auto& [key, label] : kNames) {
        if (pipeline == key) {
            return label;
        }
    }
    return pipeline.left(1).toUpper() + pipeline.mid(1);
}

// Where the rule applies: one neutral chip per entry, or "Anywhere".
QWidget* boundToStrip(const QStringList& boundTo)
{
    if (boundTo.isEmpty()) {
        return tertiaryText(QStringLiteral("Anywhere"), false, QStringLiteral("mandateAnywhere"));
    }
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("mandateBoundToStrip"));
    auto* wrap = new WrapLayout(strip, 6, 6);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (const QString& entry : boundTo) {
        const QString label = MandateProposalText::humanReadableBoundTo(entry);
        auto* chip = new ElegantToneChip(label, ElegantTone::neutral);
        chip->setAccessibleName(label);
        wrap->addWidget(chip);
    }
    return strip;
}

// The action in read mode; an empty one observes only.
QWidget* readOnlyAction(const QString& action)
{
    const QString trimmed = action.trimmed();
    if (trimmed.isEmpty()) {
        return tertiaryText(QStringLiteral("(observe only)"), true,
                            QStringLiteral("mandateObserveOnly"));
    }
    return new ReadOnlyValue(trimmed);
}

QString actionTypeLabel(MandateActionType type)
{
    for (const auto& [value, label] : kActionTypes) {
        if (value == type) {
            return QString::fromUtf8(label);
        }
    }
    return {};
}

// "I'm extending "<name>" — adding A, B and C." and its unnamed form.
QString extendText(const std::optional<QString>& extendedName, const QStringList& addenda)
{
    QStringList labels;
    for (const QString& entry : addenda) {
        const QString label = MandateProposalText::humanReadableBoundTo(entry);
        if (!label.isEmpty()) {
            labels.append(label);
        }
    }
    QString addition;
    if (labels.isEmpty()) {
        addition = QStringLiteral("a new channel");
    } else if (labels.size() == 1) {
        addition = labels.first();
    } else {
        addition = labels.mid(0, labels.size() - 1).join(QStringLiteral(", ")) +
                   QStringLiteral(" and ") + labels.last();
    }
    const QString name = extendedName.value_or(QString()).trimmed();
    if (name.isEmpty()) {
        return QStringLiteral("I'm extending this rule \u2014 adding ") + addition +
               QLatin1Char('.');
    }
    return QStringLiteral("I'm extending \"") + name + QStringLiteral("\" \u2014 adding ") +
           addition + QLatin1Char('.');
}

// "I'm extending … — adding …." with an info icon, and one info chip per added scope.
QWidget* mandateExtendBadge(const std::optional<QString>& extendedName, const QStringList& addenda)
{
    auto* badge = new QWidget;
    badge->setObjectName(QStringLiteral("mandateExtendBadge"));
    auto* column = new QVBoxLayout(badge);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QString text = extendText(extendedName, addenda);
    auto* label = new StyledTextLabel(text, TextStyles::labelEmphasis,
                                      [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    label->setObjectName(QStringLiteral("mandateExtendText"));
    column->addLayout(ProposalCardSupport::iconBesideText(
        AppIcons::info, [](const QWidget*) { return elegantToneColor(ElegantTone::info); }, label));
    badge->setAccessibleName(text);
    if (!addenda.isEmpty()) {
        column->addWidget(new ScaledGap(8));
        auto* chips = new QWidget;
        chips->setObjectName(QStringLiteral("mandateAddendaChips"));
        auto* wrap = new WrapLayout(chips, 6, 6);
        wrap->setContentsMargins(0, 0, 0, 0);
        for (const QString& entry : addenda) {
            const QString chipLabel = MandateProposalText::humanReadableBoundTo(entry);
            auto* chip = new ElegantToneChip(chipLabel, ElegantTone::info);
            chip->setAccessibleName(chipLabel);
            wrap->addWidget(chip);
        }
        column->addWidget(chips);
    }
    return badge;
}

// The seven field blocks in display order (the name left out while not editing); the picker
// callbacks change the spec and then call `rebuild`.
QList<ProposalFieldSchema> mandateSchema(MandateCardState& state,
                                         const std::function<void()>& rebuild)
{
    const MandateSpec& spec = state.item().spec;
    const bool editing = state.isEditing();
    // Picker callbacks: change the spec, then rebuild the card (which deletes the chip).
    const auto then = [&state, &rebuild](auto change) {
        return state.pick<int>(rebuild, [change](MandateProposal& rule, int value) {
            rule.spec = change(rule.spec, value);
        });
    };
    QList<ProposalFieldSchema> schema;
    if (editing) {
        schema.append(state.textBlock(QStringLiteral("name")));
    }
    schema.append(state.editableBlock(QStringLiteral("condition")));
    if (editing) {
        schema.append(state.textBlock(QStringLiteral("action")));
    } else {
        schema.append({QStringLiteral("action"), QStringLiteral("What I will do"), QString(),
                       [action = state.text(QStringLiteral("action"))](QWidget*) {
                           return readOnlyAction(action);
                       }});
    }
    schema.append({QStringLiteral("boundTo"), QStringLiteral("Where"), QString(),
                   [boundTo = spec.boundTo()](QWidget*) { return boundToStrip(boundTo); }});

    const auto pickPriority = then([](const MandateSpec& s, int v) {
        return s.copyWith({.priority = MandateSpecPriority(v)});
    });
    schema.append(
        {QStringLiteral("priority"), QStringLiteral("How urgent"), QString(),
         [editing, current = spec.priority(), pickPriority](QWidget*) -> QWidget* {
             if (editing) {
                 QList<ProposalCardSupport::Choice> choices;
                 for (const PriorityLook& look : kPriorities) {
                     choices.append({QString::fromLatin1(look.label), int(look.priority)});
                 }
                 return chipPicker(choices, int(current), pickPriority);
             }
             for (const PriorityLook& look : kPriorities) {
                 if (look.priority == current) {
                     return startAlignedChip(QString::fromLatin1(look.label), look.tone,
                                             QStringLiteral("mandatePriorityChip"));
                 }
             }
             return nullptr;
         }});

    const auto pickType = then([](const MandateSpec& s, int v) {
        return s.copyWith({.actionType = MandateActionType(v)});
    });
    schema.append({QStringLiteral("actionType"), QStringLiteral("How I should act"), QString(),
                   [editing, current = spec.actionType(), pickType,
                    action = state.text(QStringLiteral("action"))](QWidget*) -> QWidget* {
                       if (editing) {
                           QList<ProposalCardSupport::Choice> choices;
                           for (const auto& [value, label] : kActionTypes) {
                               choices.append({QString::fromUtf8(label), int(value)});
                           }
                           return chipPicker(choices, int(current), pickType);
                       }
                       // Follows the action as typed, like the "What I will do" row.
                       return startAlignedChip(
                           MandateProposalText::deriveActionLabel(action, current),
                           ElegantTone::neutral, QStringLiteral("mandateActionTypeChip"));
                   }});

    const auto pickApproval =
        then([](const MandateSpec& s, int v) { return s.copyWith({.requiresApproval = v != 0}); });
    schema.append(
        {QStringLiteral("requiresApproval"), QStringLiteral("Ask before acting?"), QString(),
         [editing, ask = spec.requiresApproval(), pickApproval](QWidget*) -> QWidget* {
             if (editing) {
                 return chipPicker({{QStringLiteral("Auto"), 0}, {QStringLiteral("Ask first"), 1}},
                                   ask ? 1 : 0, pickApproval);
             }
             return ask ? startAlignedChip(QStringLiteral("Ask first"), ElegantTone::warning,
                                           QStringLiteral("mandateApprovalChip"))
                        : startAlignedChip(QStringLiteral("Auto"), ElegantTone::success,
                                           QStringLiteral("mandateApprovalChip"));
         }});
    return schema;
}

InteractiveProposalCard::Config mandateCardConfig(MandateCardState& state,
                                                  const std::function<void()>& rebuild,
                                                  QWidget* editToggle)
{
    const MandateProposal& rule = state.item();
    InteractiveProposalCard::Config config;
    switch (rule.disposition) {
    case MandateProposalDisposition::update:
        config.heading = QStringLiteral("Here's the update I drafted");
        break;
    case MandateProposalDisposition::extend:
        config.heading = QStringLiteral("Here's what I'd add to the rule");
        break;
    case MandateProposalDisposition::create:
        config.heading = QStringLiteral("Here's the rule I drafted");
        break;
    }
    config.heroTitle = state.heroTitle(QStringLiteral("name"));
    config.schema = mandateSchema(state, rebuild);
    config.headingTrailing = editToggle;
    if (rule.disposition == MandateProposalDisposition::update) {
        config.badge = new UpdateBadge(rule.existingMandateName, {.noun = QStringLiteral("rule")});
    } else if (rule.disposition == MandateProposalDisposition::extend) {
        config.badge = mandateExtendBadge(rule.extendsMandateName, rule.boundToAddenda);
    }
    return config;
}

const ProposalCardDescription<MandateProposal>& mandateCard()
{
    using Item = MandateProposal;
    static const ProposalCardDescription<Item> card{
        .cardName = QStringLiteral("MandateProposalCard"),
        .texts =
            {
                {{.key = QStringLiteral("name"),
                  .label = QStringLiteral("Rule name"),
                  .description = QStringLiteral("A short, memorable label."),
                  .hint = QStringLiteral("e.g. \"Alert me on competitor launches\"")},
                 [](const Item& item) { return item.spec.name(); }},
                {{.key = QStringLiteral("condition"),
                  .label = QStringLiteral("What I will watch for"),
                  .hint = QStringLiteral("Describe the trigger"),
                  .options = {.maxLines = 3}},
                 [](const Item& item) { return item.spec.condition(); }},
                {{.key = QStringLiteral("action"),
                  .label = QStringLiteral("What I will do"),
                  .hint = QStringLiteral("Describe the action \u2014 leave blank to observe only"),
                  .options = {.maxLines = 3}},
                 [](const Item& item) { return item.spec.action(); }},
            },
        .config = &mandateCardConfig,
    };
    return card;
}

std::optional<MandateProposal> readMandateProposalEntry(const nlohmann::ordered_json& entry)
{
    try {
        return parseMandateProposalEnvelope(entry);
    } catch (const JsonReadError&) {
        // Addenda nested too deep to read: the entry is skipped.
        return std::nullopt;
    }
}

} // namespace

std::optional<MandateProposal> parseMandateProposalEnvelope(const nlohmann::ordered_json& entry)
{
    const auto read = readTolerantEntrySpec<MandateSpec>(entry);
    if (!read) {
        return std::nullopt;
    }
    MandateProposal proposal{.spec = *read};
    proposal.disposition =
        mandateProposalDispositionFromWire(JsonRead::lenientText(entry, "disposition"));
    proposal.existingMandateName = JsonRead::lenientText(entry, "existingMandateName");
    proposal.extendsMandateName = JsonRead::lenientText(entry, "extendsMandateName");
    proposal.boundToAddenda = JsonRead::lenientTextFormList(entry, "boundToAddenda");
    return proposal;
}

DescribedPayloadKind mandateProposalKind()
{
    using Proposal = MandateProposal;
    return describedPayloadKind(ProposalKindDescription<Proposal, MandateCardState>{
        .kind = ChatPayloadKind::mandateProposalV1,
        .failureSentence = QStringLiteral(
            "I drafted a rule but couldn't load its details here. Please try again."),
        .failureName = QStringLiteral("mandateProposalUnreadable"),
        .failureColor = [](const QWidget* w) { return AppTheme::txtSecondary(w); },
        .read = &readMandateProposalEntry,
        // Same rules: the same specs in the same order.
        .same = &ProposalKindParts::sameSpec<Proposal>,
        .makeState = MandateCardState::maker(&mandateCard),
        .proposed = &ProposalKindParts::specOf<Proposal>,
        // The spec as the user left it: the pickers' choices and the trimmed texts (an empty
        // action means observe only); everything else as proposed.
        .edited =
            [](const MandateCardState& state) {
                return state.item()
                    .spec
                    .copyWith({
                        .name = state.trimmed(QStringLiteral("name")),
                        .condition = state.trimmed(QStringLiteral("condition")),
                        .action = state.trimmed(QStringLiteral("action")),
                    })
                    .toJson();
            },
        .columnName = QStringLiteral("mandateProposalColumn"),
    });
}

QString MandateProposalText::humanReadableBoundTo(const QString& entry)
{
    const QString trimmed = entry.trimmed();
    if (trimmed.isEmpty()) {
        return {};
    }
    const QStringList parts = trimmed.split(QLatin1Char('.'));
    const QString pipeline = parts.first().toLower();
    const QString layer = parts.size() >= 2 ? parts.at(1).toLower() : QString();
    if (pipeline.isEmpty()) {
        return entry;
    }
    const QString label = pipelineLabel(pipeline);
    if (layer.isEmpty()) {
        return label;
    }
    QString layerName = layer;
    if (layer == u"layer2") {
        layerName = QStringLiteral("filter out");
    } else if (layer == u"layer3") {
        layerName = QStringLiteral("alerts");
    }
    return label + QStringLiteral(" (") + layerName + QLatin1Char(')');
}

QString MandateProposalText::deriveActionLabel(const QString& action, MandateActionType type)
{
    QString text = action.trimmed();
    if (text.isEmpty()) {
        return actionTypeLabel(type);
    }
    static const QRegularExpression kClauseEnd(QStringLiteral("[.,;]\\s"));
    const QRegularExpressionMatch end = kClauseEnd.match(text);
    if (end.hasMatch()) {
        text = text.left(end.capturedStart()).trimmed();
    }
    static const QRegularExpression kLeadingJoin(QStringLiteral("^(and|but|or)\\s+"),
                                                 QRegularExpression::CaseInsensitiveOption);
    text.remove(kLeadingJoin);
    if (!text.isEmpty() && text.at(0) != text.at(0).toUpper()) {
        text[0] = text.at(0).toUpper();
    }
    if (text.size() > kActionLabelLimit) {
        text = text.left(kActionLabelLimit);
        const qsizetype blank = text.lastIndexOf(QLatin1Char(' '));
        if (blank > 0) {
            text = text.left(blank);
        }
    }
    return text.isEmpty() ? actionTypeLabel(type) : text;
}
