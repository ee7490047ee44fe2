#include "widgets/proposals/playbook_proposal_body.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/elegant_radio_row.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "utils/json_read.h"
#include "utils/playbook_date_format.h"
#include "widgets/proposals/proposal_card_support.h"
#include "widgets/proposals/proposal_item_description.h"
#include "widgets/proposals/proposal_kind.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <array>
#include <utility>

#include <nlohmann/json.hpp>

using namespace ProposalCardSupport;

namespace {

std::optional<PlaybookConflictResolution> resolutionFromWire(const std::string& wire)
{
    using R = PlaybookConflictResolution;
    for (const R value : {R::keepNew, R::keepOld, R::keepBoth}) {
        if (playbookConflictResolutionWire(value).toStdString() == wire) {
            return value;
        }
    }
    return std::nullopt;
}

using PlaybookCardState = ProposalCardState<PlaybookProposal>;

constexpr double kDiffTintOpacity = 0.06;
constexpr double kDiffPadding = 12;
constexpr double kDiffRadius = 6;
constexpr qsizetype kSubjectPrefix = 8;

constexpr std::array<std::pair<PlaybookScope, const char*>, 8> kScopes{{
    {PlaybookScope::business, "Business preference"},
    {PlaybookScope::permanent, "Permanent rule"},
    {PlaybookScope::temporary, "Temporary rule"},
    {PlaybookScope::brandVoice, "Brand voice"},
    {PlaybookScope::preferences, "Preferences"},
    {PlaybookScope::relationships, "Relationships"},
    {PlaybookScope::operations, "Operations"},
    {PlaybookScope::custom, "Custom"},
}};

// A full-width panel tinted with its tone, holding one text (or "—").
class DiffPanel final : public QWidget {
public:
    DiffPanel(const QString& text, ElegantTone tone)
        : m_tone(tone)
    {
        setObjectName(QStringLiteral("playbookDiffPanel"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(new ScaledGap(kDiffPadding));
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(new ScaledGap(0, kDiffPadding));
        const QString shown = text.isEmpty() ? QStringLiteral("\u2014") : text;
        auto* label = new StyledTextLabel(shown, AppTheme::bodyMedium,
                                          [](const QWidget* w) { return AppTheme::txtPrimary(w); });
        row->addWidget(label, 1);
        row->addWidget(new ScaledGap(0, kDiffPadding));
        layout->addLayout(row);
        layout->addWidget(new ScaledGap(kDiffPadding));
        setAccessibleName(shown);
    }

    [[nodiscard]] ElegantTone tone() const { return m_tone; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = ZoomScope::px(this, kDiffRadius);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(path, AppTheme::withOpacity(elegantToneColor(m_tone), kDiffTintOpacity));
    }

private:
    ElegantTone m_tone;
};

QWidget* sectionLabel(const QString& text)
{
    auto* label = new ElegantSectionLabel(text);
    label->setAccessibleName(text);
    return label;
}

// The children one under another with their own gaps before each: {gap, widget}.
QWidget* stack(const QList<std::pair<double, QWidget*>>& children, const QString& objectName)
{
    auto* widget = new QWidget;
    widget->setObjectName(objectName);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const auto& [gap, child] : children) {
        if (gap > 0 && layout->count() > 0) {
            layout->addWidget(new ScaledGap(gap));
        }
        layout->addWidget(child);
    }
    return widget;
}

QString scopeLabel(PlaybookScope scope)
{
    for (const auto& [value, label] : kScopes) {
        if (value == scope) {
            return QString::fromLatin1(label);
        }
    }
    return {};
}

// The read-mode scope chip: "Custom: <tag>" for a custom scope with a tag that is not blank,
// else the scope's label.
QString scopeChipText(PlaybookScope scope, const std::optional<QString>& customTag)
{
    if (scope == PlaybookScope::custom && customTag && !customTag->trimmed().isEmpty()) {
        return QStringLiteral("Custom: ") + *customTag;
    }
    return scopeLabel(scope);
}

// "Subject 1a2b3c4d…" for a subject id that is not blank; empty otherwise.
QString anchorText(const std::optional<QString>& subjectId)
{
    if (!subjectId || subjectId->trimmed().isEmpty()) {
        return {};
    }
    return QStringLiteral("Subject ") + subjectId->left(kSubjectPrefix) + QStringLiteral("\u2026");
}

// "From 1 Mar 2026  ·  Until 31 May 2026" and its one-sided forms; empty without a date.
QString validityText(const std::optional<PlaybookValidity>& validity)
{
    if (!validity) {
        return {};
    }
    QStringList parts;
    if (validity->from()) {
        parts.append(QStringLiteral("From ") + formatPlaybookDate(*validity->from()));
    }
    if (validity->until()) {
        parts.append(QStringLiteral("Until ") + formatPlaybookDate(*validity->until()));
    }
    return parts.join(QStringLiteral("  \u00B7  "));
}

PlaybookConflictResolution resolutionOf(const PlaybookProposal& rule)
{
    return rule.resolution.value_or(PlaybookConflictResolution::keepNew);
}

// The content, the scope, the anchor and (for a temporary rule) the validity, in display
// order; the scope picker changes the spec and then calls `rebuild`.
QList<ProposalFieldSchema> playbookSchema(PlaybookCardState& state,
                                          const std::function<void()>& rebuild)
{
    const PlaybookSpec& spec = state.item().spec;
    const bool editing = state.isEditing();
    QList<ProposalFieldSchema> schema;
    schema.append(state.editableBlock(QStringLiteral("content")));
    const auto pick = state.pick<int>(rebuild, [](PlaybookProposal& rule, int value) {
        rule.spec = rule.spec.copyWith({.scope = PlaybookScope(value)});
    });
    schema.append({QStringLiteral("scope"), QStringLiteral("Scope"), QString(),
                   [editing, spec, pick](QWidget*) -> QWidget* {
                       if (!editing) {
                           return startAlignedChip(scopeChipText(spec.scope(), spec.customTag()),
                                                   ElegantTone::info,
                                                   QStringLiteral("playbookScopeChip"));
                       }
                       QList<Choice> choices;
                       for (const auto& [value, label] : kScopes) {
                           choices.append({QString::fromLatin1(label), int(value)});
                       }
                       return chipPicker(choices, int(spec.scope()), pick);
                   }});
    schema.append({QStringLiteral("subjectId"), QStringLiteral("Anchored to"), QString(),
                   [anchor = anchorText(spec.subjectId())](QWidget*) -> QWidget* {
                       if (anchor.isEmpty()) {
                           return tertiaryText(QStringLiteral("Generic (applies broadly)"), false,
                                               QStringLiteral("playbookAnchor"));
                       }
                       return startAlignedChip(anchor, ElegantTone::neutral,
                                               QStringLiteral("playbookAnchor"));
                   }});
    if (spec.scope() == PlaybookScope::temporary) {
        schema.append({QStringLiteral("validity"), QStringLiteral("Valid until"), QString(),
                       [text = validityText(spec.validity())](QWidget*) -> QWidget* {
                           if (text.isEmpty()) {
                               return tertiaryText(QStringLiteral("No sunset date set"), false,
                                                   QStringLiteral("playbookValidity"));
                           }
                           auto* line = new StyledTextLabel(
                               text, AppTheme::bodyMedium,
                               [](const QWidget* w) { return AppTheme::txtPrimary(w); });
                           line->setObjectName(QStringLiteral("playbookValidity"));
                           line->setAccessibleName(text);
                           return line;
                       }});
    }
    return schema;
}

// What follows the fields: the before-and-after panels of a merge, the conflicting rules and
// the choice of a conflict; null when there is nothing to show. The resolution choice changes
// the item and then calls `rebuild`.
QWidget* playbookAfterFields(PlaybookCardState& state, const std::function<void()>& rebuild)
{
    const PlaybookProposal& rule = state.item();
    if (rule.disposition == PlaybookProposalDisposition::mergeIntoExisting) {
        const QString before = rule.existingNoteContent.value_or(QString()).trimmed();
        if (before.isEmpty()) {
            return nullptr;
        }
        return stack(
            {{0, sectionLabel(QStringLiteral("What was there before"))},
             {8, new DiffPanel(before, ElegantTone::neutral)},
             {16, sectionLabel(QStringLiteral("What it becomes after the merge"))},
             {8, new DiffPanel(state.trimmed(QStringLiteral("content")), ElegantTone::info)}},
            QStringLiteral("playbookMergeDiff"));
    }
    if (rule.disposition != PlaybookProposalDisposition::conflictsWithExisting ||
        rule.conflicts.isEmpty()) {
        return nullptr;
    }
    QList<std::pair<double, QWidget*>> children{
        {0, sectionLabel(QStringLiteral("The rules you already have"))}};
    for (const PlaybookConflict& conflict : rule.conflicts) {
        children.append({8, new DiffPanel(conflict.content(), ElegantTone::warning)});
        if (!conflict.reason().trimmed().isEmpty()) {
            auto* reason =
                new ClampedTextLabel(conflict.reason(), TextStyles::caption.withSpacing(0.2),
                                     [](const QWidget* w) { return AppTheme::txtTertiary(w); });
            reason->setItalic(true);
            reason->setObjectName(QStringLiteral("playbookConflictReason"));
            reason->setAccessibleName(conflict.reason());
            children.append({4, reason});
        }
    }
    children.append({16, sectionLabel(QStringLiteral("How should I resolve this?"))});
    using R = PlaybookConflictResolution;
    const auto pick = state.pick<int>(
        rebuild, [](PlaybookProposal& item, int value) { item.resolution = R(value); });
    const std::array<std::pair<R, const char*>, 3> choices{{
        {R::keepNew, "Keep new (supersede old)"},
        {R::keepOld, "Keep old (discard new)"},
        {R::keepBoth, "Keep both (decide later)"},
    }};
    double gap = 6;
    for (const auto& [value, label] : choices) {
        auto* row = new ElegantRadioRow(QString::fromLatin1(label), value == resolutionOf(rule),
                                        ElegantTone::info);
        row->setAccessibleName(QString::fromLatin1(label));
        QObject::connect(row, &ElegantRadioRow::tapped, row,
                         [pick, value = value] { pick(int(value)); });
        children.append({gap, row});
        gap = 0;
    }
    return stack(children, QStringLiteral("playbookConflictBlock"));
}

// An icon in its tone's colour beside one line of secondary text.
QWidget* playbookToneBadge(const AppIcon& glyph, ElegantTone tone, const QString& text,
                           const QString& objectName)
{
    auto* badge = new QWidget;
    badge->setObjectName(objectName);
    badge->setLayout(ProposalCardSupport::iconBesideText(
        glyph, [tone](const QWidget*) { return elegantToneColor(tone); },
        new StyledTextLabel(text, TextStyles::labelEmphasis,
                            [](const QWidget* w) { return AppTheme::txtSecondary(w); })));
    badge->setAccessibleName(text);
    return badge;
}

InteractiveProposalCard::Config playbookCardConfig(PlaybookCardState& state,
                                                   const std::function<void()>& rebuild,
                                                   QWidget* editToggle)
{
    InteractiveProposalCard::Config config;
    switch (state.item().disposition) {
    case PlaybookProposalDisposition::mergeIntoExisting:
        config.heading = QStringLiteral("Here's the merge I drafted");
        break;
    case PlaybookProposalDisposition::conflictsWithExisting:
        config.heading = QStringLiteral("This contradicts a rule you already have");
        break;
    case PlaybookProposalDisposition::create:
        config.heading = QStringLiteral("Here's the rule I'm capturing");
        break;
    }
    config.schema = playbookSchema(state, rebuild);
    config.afterFields = playbookAfterFields(state, rebuild);
    config.headingTrailing = editToggle;
    switch (state.item().disposition) {
    case PlaybookProposalDisposition::mergeIntoExisting:
        config.badge = playbookToneBadge(
            AppIcons::info, ElegantTone::info,
            QStringLiteral(
                "I found a related rule already \u2014 this expands it. Confirm to merge."),
            QStringLiteral("playbookMergeBadge"));
        break;
    case PlaybookProposalDisposition::conflictsWithExisting:
        config.badge = playbookToneBadge(
            AppIcons::triangleExclamationPoint, ElegantTone::warning,
            QStringLiteral("This contradicts an existing rule. Pick which is canonical."),
            QStringLiteral("playbookConflictBadge"));
        break;
    case PlaybookProposalDisposition::create:
        break;
    }
    return config;
}

const ProposalCardDescription<PlaybookProposal>& playbookCard()
{
    static const ProposalCardDescription<PlaybookProposal> card{
        .cardName = QStringLiteral("PlaybookProposalCard"),
        .texts = {{{.key = QStringLiteral("content"),
                    .label = QStringLiteral("The rule"),
                    .description = QStringLiteral("Keep it short and durable."),
                    .hint = QStringLiteral("e.g. \"Never schedule meetings before 10 AM\""),
                    .options = {.maxLines = 4}},
                   [](const PlaybookProposal& item) { return item.spec.content(); }}},
        .config = &playbookCardConfig,
    };
    return card;
}

} // namespace

std::optional<PlaybookProposal> parsePlaybookProposalEnvelope(const nlohmann::ordered_json& entry)
{
    const nlohmann::ordered_json* spec = entrySpecMap(entry);
    if (!spec) {
        return std::nullopt;
    }
    PlaybookProposal proposal;
    // A saved draft puts back each item as it was sent, {"spec", "conflictResolution"}, inside
    // the entry's "spec": the edited rule is the inner spec.
    const nlohmann::ordered_json* specJson = spec;
    if (const auto inner = spec->find("spec"); inner != spec->end() && inner->is_object()) {
        specJson = &*inner;
        if (const auto choice = spec->find("conflictResolution");
            choice != spec->end() && choice->is_string()) {
            proposal.resolution = resolutionFromWire(choice->get<std::string>());
        }
    }
    const auto read = readTolerantRecord<PlaybookSpec>(*specJson);
    if (!read) {
        return std::nullopt;
    }
    proposal.spec = *read;
    if (const auto disposition = JsonRead::lenientText(entry, "disposition")) {
        proposal.disposition = playbookProposalDispositionFromWire(*disposition);
    }
    if (const auto existing = JsonRead::lenientText(entry, "existingNoteContent")) {
        proposal.existingNoteContent = *existing;
    }
    const auto conflicts = entry.find("conflictsWith");
    if (conflicts != entry.end() && conflicts->is_array()) {
        for (const nlohmann::ordered_json& conflict : *conflicts) {
            if (conflict.is_object()) {
                proposal.conflicts.append(PlaybookConflict::fromJson(conflict));
            }
        }
    }
    return proposal;
}

DescribedPayloadKind playbookProposalKind()
{
    using Proposal = PlaybookProposal;
    return describedPayloadKind(ProposalKindDescription<Proposal, PlaybookCardState>{
        .kind = ChatPayloadKind::playbookProposalV1,
        .failureSentence = QStringLiteral(
            "I drafted a rule but couldn't load its details here. Please try again."),
        .failureName = QStringLiteral("playbookProposalUnreadable"),
        .failureColor = [](const QWidget* w) { return AppTheme::txtSecondary(w); },
        .read = &parsePlaybookProposalEnvelope,
        .same = &ProposalKindParts::sameSpec<Proposal>,
        .makeState = PlaybookCardState::maker(&playbookCard),
        .proposed =
            [](const Proposal& proposal) {
                return nlohmann::ordered_json{{"spec", proposal.spec.toJson()}};
            },
        // {"spec": the spec with the trimmed content and the picked scope}, and for a conflict
        // "conflictResolution" ("keep-new" unless changed).
        .edited =
            [](const PlaybookCardState& state) {
                const PlaybookProposal& rule = state.item();
                nlohmann::ordered_json item{
                    {"spec",
                     rule.spec.copyWith({.content = state.trimmed(QStringLiteral("content"))})
                         .toJson()}};
                if (rule.disposition == PlaybookProposalDisposition::conflictsWithExisting) {
                    item["conflictResolution"] =
                        playbookConflictResolutionWire(resolutionOf(rule)).toStdString();
                }
                return item;
            },
        .columnName = QStringLiteral("playbookProposalColumn"),
    });
}
