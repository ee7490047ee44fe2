#include "widgets/chat/assistant_message_content.h"

#include "theme/app_theme.h"
#include "theme/ui/clamped_text_label.h"
#include "widgets/artifact_card_stack.h"
#include "widgets/chat/chat_time_label.h"
#include "widgets/chat/content_message_card.h"
#include "widgets/chat/copy_message_button.h"
#include "widgets/chat/message_hover_actions.h"
#include "widgets/unified_markdown_widget.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QSet>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

bool hasKey(const JsonObject& object, const char* key)
{
    return object.json().contains(key);
}

bool isNonBlankText(const JsonObject& object, const char* key)
{
    const Json* value = object.find(key);
    return value && value->is_string() &&
           !QString::fromStdString(value->get<std::string>()).trimmed().isEmpty();
}

bool isTrue(const std::optional<JsonObject>& metadata, const char* key)
{
    const Json* value = metadata ? metadata->find(key) : nullptr;
    return value && value->is_boolean() && value->get<bool>();
}

bool foundSourceOrReason(const ExtractedContentData& extraction)
{
    return extraction.sourceName.has_value() || extraction.relevanceReason.has_value();
}

QStringList artifactIdsOf(const QList<BoundArtifact>& artifacts)
{
    QStringList ids;
    for (const BoundArtifact& artifact : artifacts) {
        ids.append(artifact.artifactId() + QLatin1Char('|') +
                   artifact.downloadUrl().value_or(QString()));
    }
    return ids;
}

} // namespace

AssistantMessageContent::AssistantMessageContent(const Message& message, bool pending,
                                                 const std::optional<QString>& statusMessage,
                                                 ArtifactPanelController* panel, QWidget* parent)
    : QWidget(parent)
    , m_message(message)
    , m_panel(panel)
{
    setObjectName(QStringLiteral("assistantMessage"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);

    m_bodyHost = new QWidget;
    m_bodyHost->setObjectName(QStringLiteral("assistantBodyHost"));
    m_bodyLayout = new QVBoxLayout(m_bodyHost);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(6);
    m_stopped =
        new ClampedTextLabel(QStringLiteral("Stopped"), AppTheme::caption, AppTheme::txtTertiary);
    m_stopped->setObjectName(QStringLiteral("stoppedNote"));
    m_stopped->setItalic(true);
    m_bodyLayout->addWidget(m_stopped);
    // No alignment: the body takes the full width, so its height follows that width.
    m_hover = new MessageHoverActions(m_bodyHost, nullptr, Qt::Alignment());
    m_column->addWidget(m_hover);

    syncReasoning(pending, statusMessage);
    syncBody(false);
    m_stopped->setVisible(!pending && isTrue(m_message.metadata(), "stoppedByUser"));
    syncActions(pending);
}

AssistantMessageContent::~AssistantMessageContent() = default;

void AssistantMessageContent::update(const Message& message, bool pending,
                                     const std::optional<QString>& statusMessage)
{
    m_message = message;
    syncReasoning(pending, statusMessage);
    syncBody(true);
    m_stopped->setVisible(!pending && isTrue(m_message.metadata(), "stoppedByUser"));
    syncActions(pending);
}

JsonObject AssistantMessageContent::mergedCardMetadata(const Message& message,
                                                       const ExtractedContentData& extraction)
{
    Json merged = Json::object();
    if (extraction.sourceName) {
        merged["sourceName"] = extraction.sourceName->toStdString();
    }
    if (extraction.sourceUrl) {
        merged["sourceUrl"] = extraction.sourceUrl->toStdString();
    }
    if (extraction.relevanceReason) {
        merged["relevanceReason"] = extraction.relevanceReason->toStdString();
    }
    if (message.metadata()) {
        for (const auto& [key, value] : message.metadata()->json().items()) {
            merged[key] = value;
        }
    }
    return JsonObject(std::move(merged));
}

bool AssistantMessageContent::hasCardData(const JsonObject& merged,
                                          const ExtractedContentData& extraction)
{
    if (hasKey(merged, "sourceName") || hasKey(merged, "relevanceScore") ||
        isNonBlankText(merged, "smartBrevitySummary") ||
        isNonBlankText(merged, "principalSummary")) {
        return true;
    }
    const Json* matched = merged.find("matchedMandateIds");
    if (matched && matched->is_array() && !matched->empty()) {
        return true;
    }
    return hasKey(merged, "mandateId") || hasKey(merged, "mandateDescription") ||
           foundSourceOrReason(extraction);
}

bool AssistantMessageContent::hasCardData(const Message& message)
{
    const ExtractedContentData extraction = extractContentFromText(message.content());
    return hasCardData(mergedCardMetadata(message, extraction), extraction);
}

bool AssistantMessageContent::hasReasoningRounds(const QList<ThinkingRound>& rounds)
{
    for (const ThinkingRound& round : rounds) {
        if ((round.reasoning() && !round.reasoning()->isEmpty()) || !round.steps().isEmpty()) {
            return true;
        }
    }
    return false;
}

bool AssistantMessageContent::showsReasoning(const Message& message, bool pending,
                                             const std::optional<QString>& statusMessage)
{
    return hasReasoningRounds(message.thinkingRounds()) ||
           !message.toolProgressSources().isEmpty() ||
           (pending && statusMessage && !statusMessage->isEmpty()) ||
           message.thinkingDurationLabel().has_value();
}

ReasoningBox::Inputs
AssistantMessageContent::reasoningInputs(const Message& message, bool pending,
                                         const std::optional<QString>& statusMessage)
{
    ReasoningBox::Inputs inputs;
    inputs.rounds = message.thinkingRounds();
    inputs.sources = message.toolProgressSources();
    inputs.statusMessage = statusMessage;
    inputs.durationLabel = message.thinkingDurationLabel();
    inputs.isPending = pending;
    inputs.hasAnswerText = !message.content().isEmpty();
    return inputs;
}

void AssistantMessageContent::syncReasoning(bool pending,
                                            const std::optional<QString>& statusMessage)
{
    if (!showsReasoning(m_message, pending, statusMessage)) {
        if (m_reasoning) {
            m_reasoning->hide();
            m_reasoning->deleteLater();
            m_reasoning = nullptr;
        }
        return;
    }
    ReasoningBox::Inputs inputs = reasoningInputs(m_message, pending, statusMessage);
    if (m_reasoning) {
        m_reasoning->setInputs(std::move(inputs));
        return;
    }
    m_reasoning = new ReasoningBox(std::move(inputs), this);
    m_column->insertWidget(0, m_reasoning);
}

void AssistantMessageContent::syncBody(bool animate)
{
    // A streamed reply looks at its new lines only; the whole text is split up only when it
    // has the lines of a content card (or its metadata makes it one).
    const bool found = m_scan.findsSourceOrReason(m_message.content());
    ExtractedContentData extraction;
    if (found) {
        extraction = extractContentFromText(m_message.content());
    }
    JsonObject merged = mergedCardMetadata(m_message, extraction);
    const bool card = hasCardData(merged, extraction);
    if (card && !found) {
        extraction = extractContentFromText(m_message.content());
        merged = mergedCardMetadata(m_message, extraction);
    }
    const bool shown = !m_message.content().isEmpty() || card;
    const QString key =
        shown ? QStringLiteral("content_") + m_message.id() : QStringLiteral("empty");
    const QStringList artifactIds = artifactIdsOf(m_message.artifacts());
    const QString cardText =
        foundSourceOrReason(extraction) ? extraction.content : m_message.content();

    const bool sameShape =
        m_body && key == m_bodyKey && card == m_bodyIsCard && artifactIds == m_artifactIds;
    if (sameShape && !card) {
        if (m_markdown && m_markdown->markdown() != m_message.content()) {
            m_markdown->setData(m_message.content());
        }
        return;
    }
    if (sameShape && card && cardText == m_cardText && merged == m_cardMetadata) {
        return;
    }
    const bool keyChanged = key != m_bodyKey;
    m_bodyKey = key;
    m_bodyIsCard = card;
    m_cardText = cardText;
    m_cardMetadata = merged;
    m_artifactIds = artifactIds;
    buildBody();
    if (animate && keyChanged && shown) {
        playAppear();
    }
}

void AssistantMessageContent::buildBody()
{
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    ++m_bodyBuilds;
    m_markdown = nullptr;
    m_card = nullptr;
    m_artifacts = nullptr;
    m_body = new QWidget;
    m_body->setObjectName(m_bodyKey);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kArtifactGap);
    if (m_bodyKey != QLatin1String("empty")) {
        const QList<BoundArtifact> artifacts = m_message.artifacts();
        if (m_bodyIsCard) {
            m_card = new ContentMessageCard(m_cardText, m_cardMetadata, m_message.createdAt());
            column->addWidget(m_card);
        } else {
            UnifiedMarkdownWidget::Options options;
            options.variant = MarkdownWidgetVariant::conversation;
            // A line linking to an artifact stays text: the artifact's own card follows.
            for (const BoundArtifact& artifact : artifacts) {
                if (artifact.downloadUrl() && !artifact.downloadUrl()->isEmpty()) {
                    options.suppressedCardUrls.insert(*artifact.downloadUrl());
                }
            }
            m_markdown = new UnifiedMarkdownWidget(m_message.content(), options);
            column->addWidget(m_markdown);
        }
        if (!artifacts.isEmpty()) {
            m_artifacts = new ArtifactCardStack(m_panel.data(), artifacts);
            column->addWidget(m_artifacts);
        }
    }
    m_bodyLayout->insertWidget(0, m_body);
}

void AssistantMessageContent::playAppear()
{
    if (m_appear) {
        m_appear->stop();
        m_appear->deleteLater();
    }
    auto* effect = new QGraphicsOpacityEffect(m_body);
    effect->setOpacity(0);
    m_body->setGraphicsEffect(effect);
    m_appear = new QVariantAnimation(this);
    m_appear->setDuration(kAppearMs);
    m_appear->setStartValue(0.0);
    m_appear->setEndValue(1.0);
    m_appear->setEasingCurve(QEasingCurve::OutCubic);
    QPointer<QWidget> body = m_body;
    // Slides up from 1.5 % of its own height while it fades in.
    connect(m_appear, &QVariantAnimation::valueChanged, this,
            [this, body, effect](const QVariant& v) {
                if (!body) {
                    return;
                }
                const double t = v.toDouble();
                effect->setOpacity(t);
                const int lift = int(std::lround((1.0 - t) * 0.015 * body->height()));
                m_bodyLayout->setContentsMargins(0, lift, 0, 0);
            });
    connect(m_appear, &QVariantAnimation::finished, this, [this, body] {
        m_bodyLayout->setContentsMargins(0, 0, 0, 0);
        // The effect renders offscreen: drop it once the body is settled.
        if (body) {
            body->setGraphicsEffect(nullptr);
        }
    });
    m_appear->start();
}

void AssistantMessageContent::syncActions(bool pending)
{
    if (m_actionsPending == pending && (pending || m_actionsContent == m_message.content())) {
        return;
    }
    m_actionsPending = pending;
    m_actionsContent = m_message.content();
    if (pending) {
        m_actions = nullptr;
        m_hover->setActions(nullptr);
        return;
    }
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("assistantActions"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(6);
    if (!m_message.content().trimmed().isEmpty()) {
        layout->addWidget(new CopyMessageButton(m_message.content()));
    }
    auto* time = new ClampedTextLabel(chatTimeLabel(m_message.createdAt()), AppTheme::caption,
                                      AppTheme::txtTertiary, 1);
    time->setObjectName(QStringLiteral("messageTime"));
    layout->addWidget(time, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    m_actions = row;
    m_hover->setActions(row);
}
