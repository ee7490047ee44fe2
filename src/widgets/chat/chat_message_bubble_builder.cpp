#include "widgets/chat/chat_message_bubble_builder.h"

#include "theme/app_theme.h"
#include "utils/async_errors.h"
#include "widgets/chat/assistant_message_content.h"
#include "widgets/chat/chat_interrupt_card.h"
#include "widgets/chat/chat_time_label.h"
#include "widgets/chat/editable_user_message_bubble.h"
#include "widgets/chat/hitl_interrupt_card.h"
#include "widgets/chat/message_attachments_view.h"
#include "widgets/chat/multi_item_hitl_card.h"
#include "widgets/chat/question_card_message.h"
#include "widgets/chat/reasoning_box.h"
#include "widgets/chat/resolved_interrupt_bar.h"
#include "widgets/chat/strategy_draft_card_message.h"
#include "widgets/chat/user_message_bubble.h"

#include <QLabel>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <exception>

namespace {

using Json = nlohmann::ordered_json;
using Kind = ChatMessageBubbleBuilder::BubbleKind;

constexpr int kUserLeadingInset = 48;
constexpr int kUserTrailingInset = 16;

std::optional<QString> metadataText(const Message& message, const char* key)
{
    const Json* value = message.metadata() ? message.metadata()->find(key) : nullptr;
    if (!value || !value->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(value->get<std::string>());
}

bool metadataHas(const Message& message, const char* key)
{
    return message.metadata() && message.metadata()->json().contains(key);
}

QString interruptIdOf(const Message& message)
{
    return message.interruptId().value_or(message.id());
}

// Answers are fire-and-forget: the chat reports its own failures.
void sendInterruptResponse(ChatCardActions chat, QString interruptId, QString text)
{
    AsyncErrors::detach([](ChatCardActions chat, QString id, QString text) -> QCoro::Task<void> {
        (void)co_await chat.answerInterrupt(std::move(id), std::move(text));
    }(std::move(chat), std::move(interruptId), std::move(text)));
}

// The row of one message: its content inside the spacing of its place. Knows what it shows so
// that a newer copy of the message can be applied in place.
class MessageRow final : public QWidget {
public:
    MessageRow(Kind kind, bool userSide, const Message& message, QWidget* parent)
        : QWidget(parent)
        , kind(kind)
        , userSide(userSide)
        , messageId(message.id())
        , content(message.content())
        , metadata(message.metadata())
        , status(message.status())
    {
        setObjectName(QStringLiteral("messageRow"));
        layout = new QVBoxLayout(this);
        layout->setSpacing(0);
    }

    void setSpacing(QMargins spacing, bool visible)
    {
        layout->setContentsMargins(visible ? spacing : QMargins());
    }

    void setContent(QWidget* widget)
    {
        if (child) {
            child->hide();
            child->deleteLater();
        }
        child = widget;
        if (widget) {
            layout->addWidget(widget);
        }
    }

    Kind kind;
    bool userSide;
    QString messageId;
    QString content;
    std::optional<JsonObject> metadata;
    Status status;
    bool empty = false;
    QVBoxLayout* layout = nullptr;
    QWidget* child = nullptr;
    AssistantMessageContent* assistant = nullptr;
    EditableUserMessageBubble* user = nullptr;
};

QLabel* errorLabel(const QString& text, bool red)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setObjectName(QStringLiteral("messageError"));
    if (red) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, AppTheme::tokens(label).statusDanger);
        label->setPalette(palette);
    }
    return label;
}

} // namespace

ChatMessageBubbleBuilder::ChatMessageBubbleBuilder(ChatBubbleHostConfig config,
                                                   ChatCardActions chat,
                                                   ArtifactPanelController* panel)
    : m_config(std::move(config))
    , m_chat(std::move(chat))
    , m_panel(panel)
{
}

ChatMessageBubbleBuilder::BubbleKind ChatMessageBubbleBuilder::kindOf(const Message& message)
{
    const std::optional<QString> interruptStatus = metadataText(message, "interruptStatus");
    if (metadataText(message, "type") == QStringLiteral("interrupt") && interruptStatus &&
        *interruptStatus != QLatin1String("PENDING")) {
        return Kind::resolvedInterrupt;
    }
    if (message.messageType() == QStringLiteral("interrupt")) {
        const std::optional<ChatPayloadKind> payload =
            chatPayloadKindFromWire(metadataText(message, "payloadKind"));
        if (!payload) {
            return message.isMultiItemInterrupt() ? Kind::multiItemCard : Kind::interruptCard;
        }
        switch (*payload) {
        case ChatPayloadKind::questionCardV1:
            return Kind::questionCard;
        case ChatPayloadKind::strategyDraftV1:
        case ChatPayloadKind::strategyDraftV2:
            return Kind::strategyDraftCard;
        default:
            return Kind::hitlCard;
        }
    }
    if (message.isProgress()) {
        return Kind::progress;
    }
    return isUserSide(message) ? Kind::user : Kind::assistant;
}

bool ChatMessageBubbleBuilder::wrapsWithReasoning(BubbleKind kind)
{
    switch (kind) {
    case Kind::resolvedInterrupt:
    case Kind::multiItemCard:
    case Kind::interruptCard:
    case Kind::hitlCard:
        return true;
    default:
        return false;
    }
}

bool ChatMessageBubbleBuilder::isUserSide(const Message& message)
{
    if (message.role() != QLatin1String("user")) {
        return false;
    }
    for (const char* key : {"mandateId", "matchedMandateIds", "relevanceScore",
                            "smartBrevitySummary", "tweet", "newsItem", "video"}) {
        if (metadataHas(message, key)) {
            return false;
        }
    }
    return true;
}

bool ChatMessageBubbleBuilder::isEmptyMessage(const Message& message, bool userSide,
                                              const std::optional<QString>& statusMessage)
{
    if (!message.content().isEmpty()) {
        return false;
    }
    const bool reasoning = (message.reasoning() && !message.reasoning()->isEmpty()) ||
                           !message.reasoningSteps().isEmpty();
    if (reasoning || (statusMessage && !statusMessage->isEmpty()) ||
        !message.artifacts().isEmpty()) {
        return false;
    }
    return userSide || !AssistantMessageContent::hasCardData(message);
}

QString ChatMessageBubbleBuilder::userTimeLabel(const Message& message) const
{
    const QString time = chatTimeLabel(message.createdAt());
    const QString sender = message.senderName().value_or(QString()).trimmed();
    if (!sender.isEmpty() && (!message.sentBy() || message.sentBy() != m_config.currentUserId)) {
        return sender + QStringLiteral(" \u00B7 ") + time;
    }
    return time;
}

bool ChatMessageBubbleBuilder::canEdit(const Message& message) const
{
    if (!m_chat.hasChat() || m_chat.isBusy()) {
        return false;
    }
    if (message.id().startsWith(QLatin1String("temp-")) || message.content().trimmed().isEmpty()) {
        return false;
    }
    if (metadataText(message, "role") != QStringLiteral("user")) {
        return false;
    }
    // Editing cuts every later turn away: only the sender may do it. A message that records
    // no sender is the user's own.
    return !message.sentBy() ||
           (m_config.currentUserId && message.sentBy() == m_config.currentUserId);
}

QMargins ChatMessageBubbleBuilder::spacingFor(bool userSide, int index, int total)
{
    const int top = index == 0 ? 8 : (userSide ? 24 : 0);
    const int bottom = index == total - 1 ? 20 : (userSide ? 24 : 16);
    return userSide ? QMargins(kUserLeadingInset, top, kUserTrailingInset, bottom)
                    : QMargins(0, top, 0, bottom);
}

QWidget* ChatMessageBubbleBuilder::buildMessageBubble(const Message& message, int index, int total,
                                                      const std::optional<QString>& statusMessage,
                                                      QWidget* parent) const
{
    const Kind kind = kindOf(message);
    const bool userSide = kind == Kind::user;
    auto* row = new MessageRow(kind, userSide, message, parent);
    row->empty = kind == Kind::progress || ((kind == Kind::user || kind == Kind::assistant) &&
                                            isEmptyMessage(message, userSide, statusMessage));
    if (!row->empty) {
        QWidget* content = buildContent(message, kind, statusMessage);
        row->assistant = dynamic_cast<AssistantMessageContent*>(content);
        row->user = dynamic_cast<EditableUserMessageBubble*>(content);
        row->setContent(content);
    }
    row->setSpacing(spacingFor(userSide, index, total), !row->empty);
    return row;
}

bool ChatMessageBubbleBuilder::updateMessageBubble(
    QWidget* view, const Message& message, int index, int total,
    const std::optional<QString>& statusMessage) const
{
    auto* row = dynamic_cast<MessageRow*>(view);
    if (!row || row->messageId != message.id() || kindOf(message) != row->kind) {
        return false;
    }
    const bool empty =
        row->kind == Kind::progress || ((row->kind == Kind::user || row->kind == Kind::assistant) &&
                                        isEmptyMessage(message, row->userSide, statusMessage));
    if (row->kind == Kind::assistant && !empty) {
        if (row->assistant) {
            row->assistant->update(message, message.status() == Status::Pending, statusMessage);
        } else {
            QWidget* content = buildContent(message, row->kind, statusMessage);
            row->assistant = dynamic_cast<AssistantMessageContent*>(content);
            row->setContent(content);
        }
    } else if (empty != row->empty || row->content != message.content() ||
               row->metadata != message.metadata() || row->status != message.status()) {
        if (!empty && row->kind == Kind::user && row->user && row->content == message.content()) {
            row->user->setMessage(message);
        } else if (!empty || !row->empty) {
            return false;
        }
    }
    row->empty = empty;
    row->content = message.content();
    row->metadata = message.metadata();
    row->status = message.status();
    row->setSpacing(spacingFor(row->userSide, index, total), !empty);
    return true;
}

QWidget* ChatMessageBubbleBuilder::buildContent(const Message& message, BubbleKind kind,
                                                const std::optional<QString>& statusMessage) const
{
    switch (kind) {
    case Kind::user:
        return buildUserBubble(message);
    case Kind::assistant:
        try {
            return new AssistantMessageContent(message, message.status() == Status::Pending,
                                               statusMessage, m_panel.data());
        } catch (const std::exception& error) {
            return errorLabel(QStringLiteral("Error: ") + QString::fromUtf8(error.what()), true);
        } catch (...) {
            return errorLabel(QStringLiteral("Error: unknown error"), true);
        }
    case Kind::progress:
        return nullptr;
    default:
        break;
    }
    QWidget* card = buildInterruptCard(message, kind);
    return wrapsWithReasoning(kind) ? wrapWithReasoning(message, card) : card;
}

QWidget* ChatMessageBubbleBuilder::buildInterruptCard(const Message& message, BubbleKind kind) const
{
    const QString interruptId = interruptIdOf(message);
    const ChatCardActions chat = m_chat;
    switch (kind) {
    case Kind::resolvedInterrupt:
        return new ResolvedInterruptBar(
            message, metadataText(message, "interruptStatus").value_or(QString()));
    case Kind::multiItemCard: {
        MultiItemHitlCard::Inputs inputs;
        inputs.interruptId = interruptId;
        inputs.items = message.multiItemHitlItems();
        inputs.header = message.multiItemHeader().value_or(message.content());
        inputs.mandateContext = message.multiItemMandateContext();
        inputs.onSubmit = [chat](const QString& id, const QString& decision) {
            sendInterruptResponse(chat, id, decision);
        };
        inputs.panel = m_panel.data();
        return new MultiItemHitlCard(std::move(inputs));
    }
    case Kind::interruptCard:
        return new ChatInterruptCard(message.content(), interruptId,
                                     [chat](const QString& id, const QString& action) {
                                         sendInterruptResponse(chat, id, action);
                                     });
    case Kind::questionCard:
        return new QuestionCardMessage(message, m_chat);
    case Kind::strategyDraftCard:
        return new StrategyDraftCardMessage(message, m_chat);
    case Kind::hitlCard: {
        const std::optional<ChatPayloadKind> payload =
            chatPayloadKindFromWire(metadataText(message, "payloadKind"));
        return new HITLInterruptCard(message, *payload, m_chat);
    }
    default:
        return nullptr;
    }
}

QWidget* ChatMessageBubbleBuilder::wrapWithReasoning(const Message& message, QWidget* card) const
{
    const QList<ThinkingRound> rounds = message.thinkingRounds();
    if (!AssistantMessageContent::hasReasoningRounds(rounds)) {
        return card;
    }
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("interruptWithReasoning"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    ReasoningBox::Inputs inputs;
    inputs.rounds = rounds;
    inputs.durationLabel = message.thinkingDurationLabel();
    inputs.isPending = false;
    inputs.hasAnswerText = true;
    layout->addWidget(new ReasoningBox(std::move(inputs)));
    layout->addWidget(card);
    return column;
}

QWidget* ChatMessageBubbleBuilder::buildUserBubble(const Message& message) const
{
    try {
        QWidget* attachments = nullptr;
        if (message.attachments() && !message.attachments()->isEmpty()) {
            attachments = buildMessageAttachments(*message.attachments(), nullptr);
        }
        auto* bubble = new UserMessageBubble(message.content(), attachments);
        const ChatMessageBubbleBuilder builder = *this;
        auto* editable = new EditableUserMessageBubble(
            message, m_chat, [builder, message] { return builder.canEdit(message); }, bubble,
            userTimeLabel(message));
        editable->setObjectName(QStringLiteral("edit-") + message.id());
        return editable;
    } catch (...) {
        return errorLabel(QStringLiteral("Error rendering message: ") + message.content(), false);
    }
}

QWidget* ChatMessageBubbleBuilder::buildMessageAttachments(const QList<Attachment>& attachments,
                                                           QWidget* parent) const
{
    return new MessageAttachmentsView(attachments, {m_panel, m_config.hostConversationId}, parent);
}

void ChatMessageBubbleBuilder::openAttachment(QWidget* context, const Attachment& attachment) const
{
    MessageAttachmentsView::openAttachment(context, attachment,
                                           {m_panel, m_config.hostConversationId});
}
