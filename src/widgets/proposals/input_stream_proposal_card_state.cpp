#include "widgets/proposals/update_badge.h"
#include "widgets/proposals/input_stream_proposal_card_state.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/wrap_layout.h"
#include "widgets/proposals/proposal_card_support.h"
#include "widgets/proposals/proposal_text_field.h"
#include "widgets/proposals/read_only_value.h"

#include <array>
#include <utility>

using namespace ProposalCardSupport;

namespace {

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
    const QString label = InputStreamProposalCardState::providerLabel(provider);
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

} // namespace

InputStreamProposalCardState::InputStreamProposalCardState(Proposal proposal)
    : m_proposal(std::move(proposal))
    , m_name(m_proposal.spec.name())
    , m_source(m_proposal.spec.source())
    , m_cadence(m_proposal.spec.cadenceMinutes()
                    ? QString::number(*m_proposal.spec.cadenceMinutes())
                    : QString())
{
}

std::optional<qint64> InputStreamProposalCardState::readWholeNumber(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

InputStreamSpec InputStreamProposalCardState::composeEditedSpec() const
{
    InputStreamSpec::Changes changes{.name = m_name.trimmed(), .source = m_source.trimmed()};
    if (m_proposal.spec.kind() == InputStreamKind::poll) {
        changes.cadenceMinutes = readWholeNumber(m_cadence);
    }
    return m_proposal.spec.copyWith(changes);
}

QString InputStreamProposalCardState::heading() const
{
    return m_proposal.disposition == InputStreamProposalDisposition::update
               ? QStringLiteral("Here's the update I drafted")
               : QStringLiteral("Here's the stream I drafted");
}

QString InputStreamProposalCardState::heroTitle() const
{
    return isEditing() ? QString() : m_name.trimmed();
}

QString InputStreamProposalCardState::providerLabel(InputStreamProvider provider)
{
    return QString::fromUtf8(wordsFor(provider).label);
}

QString InputStreamProposalCardState::sourceNoun(InputStreamProvider provider)
{
    return QString::fromUtf8(wordsFor(provider).noun);
}

QString InputStreamProposalCardState::aggregationText(std::optional<InputStreamWebhookMode> mode,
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

QString InputStreamProposalCardState::batchRowLine(const InputStreamSpec& spec)
{
    QString line = providerLabel(spec.provider());
    const QString source = spec.source().trimmed();
    if (!source.isEmpty()) {
        line += QStringLiteral(" \u00B7 ") + source;
    }
    return line + QStringLiteral(" \u2014 ") +
           describeWithCadence(spec.kind(), spec.cadenceMinutes());
}

QList<ProposalFieldSchema> InputStreamProposalCardState::buildSchema()
{
    const std::weak_ptr<InputStreamProposalCardState> weak = weak_from_this();
    const InputStreamSpec& spec = m_proposal.spec;
    QList<ProposalFieldSchema> schema;
    if (isEditing()) {
        schema.append({QStringLiteral("name"), QStringLiteral("Stream name"),
                       QStringLiteral("A short, memorable label."), [weak, this](QWidget*) {
                           return boundField(weak, m_name,
                                             QStringLiteral("e.g. \"@keldcoffee on Twitter\""), {},
                                             &InputStreamProposalCardState::setNameText,
                                             QStringLiteral("Stream name"));
                       }});
    }
    schema.append(
        {QStringLiteral("source"), QStringLiteral("What I will watch"),
         isEditing() ? sourceNoun(spec.provider()) : QString(), [weak, this](QWidget*) -> QWidget* {
             if (!isEditing()) {
                 return sourceReadOnly(m_proposal.spec.provider(), m_source);
             }
             return boundField(weak, m_source, QStringLiteral("e.g. @keldcoffee (Twitter handle)"),
                               {}, &InputStreamProposalCardState::setSourceText,
                               QStringLiteral("What I will watch"));
         }});
    schema.append(
        {QStringLiteral("kind"), QStringLiteral("How I will get it"), QString(), [this](QWidget*) {
             return startAlignedChip(
                 describeWithCadence(m_proposal.spec.kind(), readWholeNumber(m_cadence)),
                 ElegantTone::neutral, QStringLiteral("streamKindChip"));
         }});
    if (spec.kind() == InputStreamKind::poll && isEditing()) {
        schema.append(
            {QStringLiteral("cadenceMinutes"), QStringLiteral("How often"),
             QStringLiteral("Minutes between checks (5\u20131440)."), [weak, this](QWidget*) {
                 return boundField(weak, m_cadence, QStringLiteral("60"), {.numeric = true},
                                   &InputStreamProposalCardState::setCadenceText,
                                   QStringLiteral("How often, in minutes"));
             }});
    }
    if (spec.kind() == InputStreamKind::webhook) {
        schema.append({QStringLiteral("aggregation"), QStringLiteral("How I will handle bursts"),
                       QString(), [this](QWidget*) -> QWidget* {
                           const QString text =
                               aggregationText(m_proposal.spec.webhookMode(),
                                               m_proposal.spec.aggregationWindowMinutes());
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

InteractiveProposalCard::Config
InputStreamProposalCardState::cardConfig(const std::function<void()>&, QWidget* editToggle)
{
    InteractiveProposalCard::Config config;
    config.heading = heading();
    config.heroTitle = heroTitle();
    config.schema = buildSchema();
    config.headingTrailing = editToggle;
    if (m_proposal.disposition == InputStreamProposalDisposition::update) {
        config.badge =
            new UpdateBadge(m_proposal.existingStreamName, {.noun = QStringLiteral("stream")});
    }
    return config;
}
