#include "widgets/proposals/input_stream_proposal_body.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/wrap_layout.h"
#include "utils/json_read.h"
#include "widgets/proposals/batch_proposal_table.h"
#include "widgets/proposals/proposal_card_support.h"
#include "widgets/proposals/proposal_item_description.h"
#include "widgets/proposals/proposal_kind.h"
#include "widgets/proposals/tolerant_record.h"
#include "widgets/proposals/update_badge.h"

#include <array>

#include <nlohmann/json.hpp>

using namespace ProposalCardSupport;

namespace {

using InputStreamCardState = ProposalCardState<InputStreamProposal>;

constexpr qint64 kDefaultWindowMinutes = 10;

struct ProviderWords {
    InputStreamProvider provider;
    const char* label;
    const char* noun;
};

constexpr std::array<ProviderWords, 13> kProviders{{
    {InputStreamProvider::twitter, "Twitter", "Twitter feed"},
    {InputStreamProvider::youtube, "YouTube", "YouTube channel"},
    {InputStreamProvider::linkedin, "LinkedIn", "LinkedIn profile"},
    {InputStreamProvider::reddit, "Reddit", "Reddit community"},
    {InputStreamProvider::instagram, "Instagram", "Instagram account"},
    {InputStreamProvider::facebook, "Facebook", "Facebook page"},
    {InputStreamProvider::metaAds, "Meta Ads", "Meta Ads account"},
    {InputStreamProvider::news, "News", "News topic"},
    {InputStreamProvider::rtspCamera, "RTSP camera", "RTSP camera"},
    {InputStreamProvider::email, "Email", "mailbox"},
    {InputStreamProvider::connection, "Connected source", "connected source"},
    {InputStreamProvider::manualCsv, "CSV upload", "CSV upload"},
    {InputStreamProvider::webhookGeneric, "Webhook", "webhook endpoint"},
}};

const ProviderWords& wordsFor(InputStreamProvider provider)
{
    for (const ProviderWords& words : kProviders) {
        if (words.provider == provider) {
            return words;
        }
    }
    return kProviders.back();
}

// The provider chip and the watched source beside it.
QWidget* sourceReadOnly(InputStreamProvider provider, const QString& source)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("streamSourceReadOnly"));
    auto* wrap = new WrapLayout(row, 8, 8, WrapLayout::RunAlignment::center);
    wrap->setContentsMargins(0, 0, 0, 0);
    const QString label = inputStreamProviderLabel(provider);
    auto* chip = new ElegantToneChip(label, ElegantTone::neutral);
    chip->setAccessibleName(label);
    wrap->addWidget(chip);
    const QString trimmed = source.trimmed();
    auto* text =
        new StyledTextLabel(trimmed.isEmpty() ? QStringLiteral("\u2014") : trimmed,
                            trimmed.isEmpty() ? AppTheme::bodyMedium : TextStyles::labelLarge,
                            trimmed.isEmpty() ? StyledTextLabel::ColorSource([](const QWidget* w) {
                                return AppTheme::txtTertiary(w);
                            })
                                              : StyledTextLabel::ColorSource([](const QWidget* w) {
                                                    return AppTheme::txtPrimary(w);
                                                }));
    text->setObjectName(QStringLiteral("streamSourceText"));
    text->setWordWrap(false);
    wrap->addWidget(text);
    row->setAccessibleName(trimmed.isEmpty() ? label : label + QStringLiteral(": ") + trimmed);
    return row;
}

// The noun of what is watched: "Twitter feed", "mailbox" and so on.
QString sourceNoun(InputStreamProvider provider)
{
    return QString::fromUtf8(wordsFor(provider).noun);
}

// How a webhook stream's bursts are handled.
QString aggregationText(std::optional<InputStreamWebhookMode> mode,
                        std::optional<qint64> windowMinutes)
{
    if (mode == InputStreamWebhookMode::realtime) {
        return QStringLiteral("Real-time \u2014 every event evaluated the moment it lands.");
    }
    const qint64 window = windowMinutes.value_or(kDefaultWindowMinutes);
    if (window == kDefaultWindowMinutes) {
        return QStringLiteral("Batched every 10 min (Keld default).");
    }
    return QStringLiteral("Batched every ") + QString::number(window) + QStringLiteral(" min.");
}

// The trimmed text as a whole number; none when it does not read as one.
std::optional<qint64> readWholeNumber(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// The second line of a batch row: the provider, " · " and the trimmed source when there is
// one, then " — " and how the stream is read.
QString batchRowLine(const InputStreamSpec& spec)
{
    QString line = inputStreamProviderLabel(spec.provider());
    const QString source = spec.source().trimmed();
    if (!source.isEmpty()) {
        line += QStringLiteral(" \u00B7 ") + source;
    }
    return line + QStringLiteral(" \u2014 ") +
           describeWithCadence(spec.kind(), spec.cadenceMinutes());
}

// The spec as the user left it: the trimmed name and source, and for a poll stream the cadence
// typed when it reads as a whole number (else the proposed one).
InputStreamSpec editedStreamSpec(const InputStreamCardState& state)
{
    const InputStreamSpec& spec = state.item().spec;
    InputStreamSpec::Changes changes{.name = state.trimmed(QStringLiteral("name")),
                                     .source = state.trimmed(QStringLiteral("source"))};
    if (spec.kind() == InputStreamKind::poll) {
        changes.cadenceMinutes = readWholeNumber(state.text(QStringLiteral("cadenceMinutes")));
    }
    return spec.copyWith(changes);
}

// The field blocks in display order: the name (while editing), the source, the kind, the
// cadence (a poll stream while editing), burst handling (a webhook stream) and what it tracks
// (a stream tied to no subject).
QList<ProposalFieldSchema> inputStreamSchema(InputStreamCardState& state)
{
    const InputStreamSpec& spec = state.item().spec;
    const bool editing = state.isEditing();
    QList<ProposalFieldSchema> schema;
    if (editing) {
        schema.append(state.textBlock(QStringLiteral("name")));
    }
    schema.append({QStringLiteral("source"), QStringLiteral("What I will watch"),
                   editing ? sourceNoun(spec.provider()) : QString(),
                   [&state, editing, provider = spec.provider()](QWidget*) -> QWidget* {
                       if (!editing) {
                           return sourceReadOnly(provider, state.text(QStringLiteral("source")));
                       }
                       return state.textField(QStringLiteral("source"));
                   }});
    schema.append({QStringLiteral("kind"), QStringLiteral("How I will get it"), QString(),
                   [&state, kind = spec.kind()](QWidget*) {
                       return startAlignedChip(
                           describeWithCadence(
                               kind, readWholeNumber(state.text(QStringLiteral("cadenceMinutes")))),
                           ElegantTone::neutral, QStringLiteral("streamKindChip"));
                   }});
    if (spec.kind() == InputStreamKind::poll && editing) {
        schema.append(state.textBlock(QStringLiteral("cadenceMinutes")));
    }
    if (spec.kind() == InputStreamKind::webhook) {
        schema.append(
            {QStringLiteral("aggregation"), QStringLiteral("How I will handle bursts"), QString(),
             [text =
                  aggregationText(spec.webhookMode(), spec.aggregationWindowMinutes())](QWidget*) {
                 auto* line = new ClampedTextLabel(
                     text, TextStyles::rowSubtitle.withSpacing(0.2),
                     [](const QWidget* w) { return AppTheme::txtTertiary(w); });
                 line->setItalic(true);
                 line->setObjectName(QStringLiteral("streamAggregation"));
                 line->setAccessibleName(text);
                 return line;
             }});
    }
    if (spec.subjectId().value_or(QString()).isEmpty()) {
        schema.append({QStringLiteral("subjectId"), QStringLiteral("What it tracks"), QString(),
                       [](QWidget*) {
                           return tertiaryText(QStringLiteral("Not yet tied to a subject"), true,
                                               QStringLiteral("streamNoSubject"));
                       }});
    }
    return schema;
}

const ProposalCardDescription<InputStreamProposal>& inputStreamCard()
{
    using Item = InputStreamProposal;
    static const ProposalCardDescription<Item> card{
        .cardName = QStringLiteral("InputStreamProposalCard"),
        .texts =
            {
                {{.key = QStringLiteral("name"),
                  .label = QStringLiteral("Stream name"),
                  .description = QStringLiteral("A short, memorable label."),
                  .hint = QStringLiteral("e.g. \"@keldcoffee on Twitter\"")},
                 [](const Item& item) { return item.spec.name(); }},
                {{.key = QStringLiteral("source"),
                  .label = QStringLiteral("What I will watch"),
                  .hint = QStringLiteral("e.g. @keldcoffee (Twitter handle)")},
                 [](const Item& item) { return item.spec.source(); }},
                {{.key = QStringLiteral("cadenceMinutes"),
                  .label = QStringLiteral("How often"),
                  .description = QStringLiteral("Minutes between checks (5\u20131440)."),
                  .hint = QStringLiteral("60"),
                  .options = {.numeric = true},
                  .accessibleName = QStringLiteral("How often, in minutes")},
                 [](const Item& item) {
                     return item.spec.cadenceMinutes()
                                ? QString::number(*item.spec.cadenceMinutes())
                                : QString();
                 }},
            },
        .config =
            [](InputStreamCardState& state, const std::function<void()>&, QWidget* editToggle) {
                const InputStreamProposal& stream = state.item();
                const bool update = stream.disposition == InputStreamProposalDisposition::update;
                InteractiveProposalCard::Config config;
                config.heading = update ? QStringLiteral("Here's the update I drafted")
                                        : QStringLiteral("Here's the stream I drafted");
                config.heroTitle = state.heroTitle(QStringLiteral("name"));
                config.schema = inputStreamSchema(state);
                config.headingTrailing = editToggle;
                if (update) {
                    config.badge = new UpdateBadge(stream.existingStreamName,
                                                   {.noun = QStringLiteral("stream")});
                }
                return config;
            },
    };
    return card;
}

} // namespace

std::optional<InputStreamProposal>
parseInputStreamProposalEnvelope(const nlohmann::ordered_json& entry)
{
    std::optional<InputStreamSpec> read = readTolerantEntrySpec<InputStreamSpec>(entry);
    if (!read) {
        return std::nullopt;
    }
    InputStreamProposal proposal{.spec = std::move(*read)};
    if (const auto disposition = JsonRead::lenientText(entry, "disposition")) {
        proposal.disposition = inputStreamProposalDispositionFromWire(*disposition);
    }
    if (const auto name = JsonRead::lenientText(entry, "existingStreamName")) {
        proposal.existingStreamName = *name;
    }
    return proposal;
}

namespace {

QWidget* inputStreamBatchTable(QWidget* context, const BatchKindRecord& batch,
                               const std::vector<InputStreamProposal>&)
{
    QList<BatchProposalRow> rows;
    for (const nlohmann::ordered_json& item : batch.items) {
        const InputStreamSpec spec =
            readTolerantRecord<InputStreamSpec>(item).value_or(InputStreamSpec());
        rows.append(BatchProposalRow{.title = spec.name(), .subtitle = batchRowLine(spec)});
    }
    return new BatchProposalTable(QStringLiteral("Where I'll check"), rows, batch.table, context);
}

} // namespace

DescribedPayloadKind inputStreamProposalKind()
{
    using Proposal = InputStreamProposal;
    return describedPayloadKind(ProposalKindDescription<Proposal, InputStreamCardState>{
        .kind = ChatPayloadKind::inputStreamProposalV1,
        .failureSentence = QStringLiteral(
            "I drafted a stream but the payload looks empty \u2014 sorry, please try again."),
        .failureName = QStringLiteral("inputStreamProposalUnreadable"),
        .failureColor = [](const QWidget* w) { return AppTheme::txtSecondary(w); },
        .read = &parseInputStreamProposalEnvelope,
        .same = &ProposalKindParts::sameSpec<Proposal>,
        .makeState = InputStreamCardState::maker(&inputStreamCard),
        .proposed = &ProposalKindParts::specOf<Proposal>,
        .edited =
            [](const InputStreamCardState& state) { return editedStreamSpec(state).toJson(); },
        .batchItem = &ProposalKindParts::specOf<Proposal>,
        .batchTable = &inputStreamBatchTable,
    });
}

QString inputStreamProviderLabel(InputStreamProvider provider)
{
    return QString::fromUtf8(wordsFor(provider).label);
}
