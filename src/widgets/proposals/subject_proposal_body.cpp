#include "widgets/proposals/subject_proposal_body.h"

#include "theme/app_fonts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/wrap_layout.h"
#include "theme/zoom_scope.h"
#include "utils/json_read.h"
#include "widgets/chat/chat_text_label.h"
#include "widgets/proposals/batch_proposal_table.h"
#include "widgets/proposals/proposal_card_support.h"
#include "widgets/proposals/proposal_item_description.h"
#include "widgets/proposals/proposal_kind.h"

#include <QEvent>
#include <QHBoxLayout>

#include <nlohmann/json.hpp>

#include <array>

namespace {

using SubjectCardState = ProposalCardState<SubjectProposalEnvelope>;

// "Person", "Organisation", ... as the card and the batch rows name the categories.
QString categoryLabel(SubjectSpecCategory category)
{
    switch (category) {
    case SubjectSpecCategory::PERSON:
        return QStringLiteral("Person");
    case SubjectSpecCategory::ORGANIZATION:
        return QStringLiteral("Organisation");
    case SubjectSpecCategory::PHENOMENON:
        return QStringLiteral("Ongoing situation");
    case SubjectSpecCategory::EVENT:
        return QStringLiteral("Event");
    case SubjectSpecCategory::REGION:
        return QStringLiteral("Place / region");
    case SubjectSpecCategory::TOPIC:
        return QStringLiteral("Topic");
    case SubjectSpecCategory::MEDIA_OUTLET:
        return QStringLiteral("Publication");
    case SubjectSpecCategory::SELF:
        return QStringLiteral("You / your org");
    case SubjectSpecCategory::WORKFLOW:
        return QStringLiteral("Workflow");
    case SubjectSpecCategory::COHORT:
        return QStringLiteral("Cohort");
    case SubjectSpecCategory::AREA:
        return QStringLiteral("Business area");
    case SubjectSpecCategory::OTHER:
        break;
    }
    return QStringLiteral("Other");
}

// The aliases of a field text: split at ",", each piece trimmed, empty pieces dropped.
QStringList splitAliases(const QString& text)
{
    QStringList aliases;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return aliases;
    }
    for (const QString& piece : trimmed.split(QLatin1Char(','))) {
        const QString alias = piece.trimmed();
        if (!alias.isEmpty()) {
            aliases.append(alias);
        }
    }
    return aliases;
}

// "I already know "<name>" — using the existing entry. Confirm to proceed.", or the sentence
// without a name when it is blank or absent.
QString matchBadgeText(const std::optional<QString>& matchedName)
{
    const QString name = matchedName.value_or(QString()).trimmed();
    if (name.isEmpty()) {
        return QStringLiteral("I already know this \u2014 using the existing entry. Confirm to "
                              "proceed.");
    }
    return QStringLiteral("I already know \"") + name +
           QStringLiteral("\" \u2014 using the existing entry. Confirm to proceed.");
}

constexpr double kBadgeIconSize = 14;

constexpr std::array kPickerOrder{
    SubjectSpecCategory::PERSON,       SubjectSpecCategory::ORGANIZATION,
    SubjectSpecCategory::PHENOMENON,   SubjectSpecCategory::EVENT,
    SubjectSpecCategory::REGION,       SubjectSpecCategory::TOPIC,
    SubjectSpecCategory::MEDIA_OUTLET, SubjectSpecCategory::SELF,
    SubjectSpecCategory::WORKFLOW,     SubjectSpecCategory::COHORT,
    SubjectSpecCategory::OTHER,
};

QWidget* matchBadge(const std::optional<QString>& matchedName)
{
    const QString text = matchBadgeText(matchedName);
    auto* badge = new QWidget;
    badge->setObjectName(QStringLiteral("subjectMatchBadge"));
    auto* label = new StyledTextLabel(text, TextStyles::labelEmphasis, LabelStyles::muted);
    label->setObjectName(QStringLiteral("subjectMatchBadgeText"));
    badge->setLayout(ProposalCardSupport::iconBesideText(
        AppIcons::info, [](const QWidget* w) { return AppTheme::tokens(w).toneInfo; }, label,
        kBadgeIconSize));
    badge->setAccessibleName(text);
    return badge;
}

QWidget* aliasesStrip(const QStringList& aliases)
{
    if (aliases.isEmpty()) {
        auto* dash = new StyledTextLabel(QStringLiteral("\u2014"), AppTheme::bodyMedium,
                                         LabelStyles::tertiary);
        dash->setObjectName(QStringLiteral("subjectAliasesEmpty"));
        dash->setAccessibleName(QStringLiteral("No other names"));
        return dash;
    }
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("subjectAliasesStrip"));
    auto* wrap = new WrapLayout(strip, 6, 6);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (const QString& alias : aliases) {
        auto* chip = new ElegantToneChip(alias, ElegantTone::neutral);
        chip->setAccessibleName(alias);
        wrap->addWidget(chip);
    }
    return strip;
}

// "matched: <id>" in the monospaced face (14 px at the zoom around it), tertiary.
class CanonicalIdLabel final : public QWidget {
public:
    explicit CanonicalIdLabel(const QString& id)
        : m_label(new ChatTextLabel(QStringLiteral("matched: ") + id, &AppTheme::txtTertiary))
    {
        setObjectName(QStringLiteral("subjectCanonicalId"));
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_label->setWordWrap(true);
        m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(m_label);
        setAccessibleName(m_label->text());
        applyFace();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::ParentChange || event->type() == QEvent::FontChange) {
            applyFace();
        }
        QWidget::changeEvent(event);
    }

private:
    void applyFace() { m_label->setFont(AppFonts::monospace(ZoomScope::px(this, 14))); }

    ChatTextLabel* m_label;
};

// The field blocks in display order (name while editing, kind, aliases, reference when the
// spec has one); a category pick changes the spec and then calls `rebuild`.
QList<ProposalFieldSchema> subjectSchema(SubjectCardState& state,
                                         const std::function<void()>& rebuild)
{
    const SubjectSpec& spec = state.item().spec;
    QList<ProposalFieldSchema> schema;
    if (state.isEditing()) {
        schema.append(state.textBlock(QStringLiteral("name")));
        const auto pickCategory =
            state.pick<int>(rebuild, [](SubjectProposalEnvelope& subject, int value) {
                subject.spec = subject.spec.copyWith({.category = SubjectSpecCategory(value)});
            });
        schema.append({QStringLiteral("category"), QStringLiteral("Kind"), QString(),
                       [selected = spec.category(), pickCategory](QWidget*) -> QWidget* {
                           QList<ProposalCardSupport::Choice> choices;
                           for (const SubjectSpecCategory category : kPickerOrder) {
                               choices.append({categoryLabel(category), int(category)});
                           }
                           return ProposalCardSupport::chipPicker(
                               choices, int(selected), pickCategory,
                               QStringLiteral("subjectCategoryPicker"));
                       }});
        schema.append(state.textBlock(QStringLiteral("aliases")));
    } else {
        const QString label = categoryLabel(spec.category());
        schema.append(
            {QStringLiteral("category"), QStringLiteral("Kind"), QString(),
             [label](QWidget*) -> QWidget* { return ProposalCardSupport::neutralChip(label); }});
        // The strip shows the aliases as proposed: typing in the field does not change it.
        schema.append(
            {QStringLiteral("aliases"), QStringLiteral("Also known as"), QString(),
             [aliases = spec.aliases()](QWidget*) -> QWidget* { return aliasesStrip(aliases); }});
    }
    const QString canonicalId = spec.canonicalId().value_or(QString());
    if (!canonicalId.trimmed().isEmpty()) {
        schema.append(
            {QStringLiteral("canonicalId"), QStringLiteral("Reference"), QString(),
             [canonicalId](QWidget*) -> QWidget* { return new CanonicalIdLabel(canonicalId); }});
    }
    return schema;
}

const ProposalCardDescription<SubjectProposalEnvelope>& subjectCard()
{
    using Item = SubjectProposalEnvelope;
    static const ProposalCardDescription<Item> card{
        .cardName = QStringLiteral("SubjectProposalCard"),
        .texts =
            {
                {{.key = QStringLiteral("name"),
                  .label = QStringLiteral("Who or what"),
                  .description = QStringLiteral("The entity I will watch."),
                  .hint = QStringLiteral("e.g. \"Harbour Street Bakery\"")},
                 [](const Item& item) { return item.spec.name(); }},
                {{.key = QStringLiteral("aliases"),
                  .label = QStringLiteral("Also known as"),
                  .description = QStringLiteral("Comma-separated."),
                  .hint = QStringLiteral("e.g. \"@harbourbakes, Harbour Bakery\"")},
                 [](const Item& item) { return item.spec.aliases().join(QStringLiteral(", ")); }},
            },
        .config =
            [](SubjectCardState& state, const std::function<void()>& rebuild, QWidget* editToggle) {
                const SubjectProposalEnvelope& subject = state.item();
                const bool matches =
                    subject.disposition == SubjectProposalDisposition::matchExisting;
                InteractiveProposalCard::Config config;
                config.heading =
                    matches ? QStringLiteral("I already track this \u2014 confirm to keep using it")
                            : QStringLiteral("Here's the entity I'm setting up to watch");
                config.heroTitle = state.heroTitle(QStringLiteral("name"));
                config.schema = subjectSchema(state, rebuild);
                config.badge = matches ? matchBadge(subject.matchesExistingSubjectName) : nullptr;
                config.headingTrailing = editToggle;
                return config;
            },
    };
    return card;
}

} // namespace

std::optional<SubjectProposalEnvelope>
parseSubjectProposalEnvelope(const nlohmann::ordered_json& entry)
{
    SubjectProposalEnvelope envelope;
    const auto read = readTolerantEntrySpec<SubjectSpec>(entry);
    if (!read) {
        return std::nullopt;
    }
    envelope.spec = *read;
    envelope.disposition =
        subjectProposalDispositionFromWire(JsonRead::lenientText(entry, "disposition"));
    envelope.matchesExistingSubjectName =
        JsonRead::lenientText(entry, "matchesExistingSubjectName");
    const auto watchOn = entry.find("watchOn");
    if (watchOn != entry.end() && watchOn->is_array()) {
        for (const nlohmann::ordered_json& target : *watchOn) {
            if (!target.is_object()) {
                continue;
            }
            const QString platform =
                JsonRead::lenientText(target, "platform").value_or(QString()).trimmed();
            if (!platform.isEmpty()) {
                envelope.watchOnPlatforms.append(platform.toLower());
            }
        }
    }
    return envelope;
}

BatchProposalRow subjectBatchRow(const SubjectProposalEnvelope& envelope)
{
    BatchProposalRow row;
    row.title = envelope.spec.name();
    row.tag = categoryLabel(envelope.spec.category());
    if (!envelope.spec.aliases().isEmpty()) {
        row.subtitle = envelope.spec.aliases().join(QStringLiteral(" \u00B7 "));
    }
    const QString canonicalId = envelope.spec.canonicalId().value_or(QString());
    if (!canonicalId.trimmed().isEmpty()) {
        row.detailLines.append(QStringLiteral("matched: ") + canonicalId);
    }
    row.platforms = envelope.watchOnPlatforms;
    return row;
}

namespace {

// The batch table: the rows follow the record's items; the platforms (not part of a spec) come
// from the payload while it still lists the same number of subjects.
QWidget* subjectBatchTable(QWidget* context, const BatchKindRecord& record,
                           const std::vector<SubjectProposalEnvelope>& envelopes)
{
    QList<BatchProposalRow> rows;
    for (size_t i = 0; i < record.items.size(); ++i) {
        SubjectProposalEnvelope shown;
        shown.spec = SubjectSpec::fromJson(record.items[i]);
        if (record.items.size() == envelopes.size()) {
            shown.watchOnPlatforms = envelopes[i].watchOnPlatforms;
        }
        rows.append(subjectBatchRow(shown));
    }
    return new BatchProposalTable(QStringLiteral("Who and what I'll watch for you"), rows,
                                  record.table, context);
}

} // namespace

DescribedPayloadKind subjectProposalKind()
{
    return describedPayloadKind(ProposalKindDescription<SubjectProposalEnvelope, SubjectCardState>{
        .kind = ChatPayloadKind::subjectProposalV1,
        .failureSentence = QStringLiteral(
            "I wanted to add this but couldn't read the details \u2014 please try again."),
        .failureName = QStringLiteral("subjectProposalUnreadable"),
        .failureStyle = &LabelStyles::muted,
        .read = &parseSubjectProposalEnvelope,
        .same = &ProposalKindParts::sameSpec<SubjectProposalEnvelope>,
        .makeState = SubjectCardState::maker(&subjectCard),
        .proposed = &ProposalKindParts::specOf<SubjectProposalEnvelope>,
        // The spec as the user left it: the trimmed name (an emptied name is sent empty), the
        // aliases split at commas and the picked category; the metadata and the two ids as
        // proposed.
        .edited =
            [](const SubjectCardState& state) {
                return state.item()
                    .spec
                    .copyWith({.name = state.trimmed(QStringLiteral("name")),
                               .aliases = splitAliases(state.text(QStringLiteral("aliases")))})
                    .toJson();
            },
        .batchItem = &ProposalKindParts::specOf<SubjectProposalEnvelope>,
        .batchTable = &subjectBatchTable,
    });
}
