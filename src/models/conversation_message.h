#pragma once

#include "models/json_object.h"
#include "models/message.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One message as a conversation view sees it, whatever its source: the identity that finds the
// newest message, the time that orders it among approval cells, the text to show and the
// source's display hints (never absent: an empty object when the source has none). A chat
// source keeps the chat message itself as well.
struct ConversationMessage {
    QString id;
    // An instant, held in UTC: a local-time value asks the system's time zone on every
    // conversion, which a long transcript pays once per message. Shown in local time.
    QDateTime createdAt;
    QString text;
    JsonObject metadata;
    // The chat message it was made from, when the source is a chat service.
    std::optional<Message> chatMessage;

    // The conversation message of a chat message.
    [[nodiscard]] static ConversationMessage fromMessage(const Message& message);
};

// The messages of a conversation source at one moment, oldest first, read one at a time. Over a
// chat it holds the chat's own list, shared and never converted: the conversation message of a
// row is made only when a view builds that row. Copies share their list. A list of conversation
// messages converts to one implicitly.
class ConversationMessageList final {
public:
    ConversationMessageList() = default;
    ConversationMessageList(QList<ConversationMessage> messages); // NOLINT: a plain list is one
    [[nodiscard]] static ConversationMessageList ofChat(QList<Message> messages);

    [[nodiscard]] int size() const;
    [[nodiscard]] bool isEmpty() const { return size() == 0; }
    // These expect 0 <= index < size().
    [[nodiscard]] const QString& idAt(int index) const;
    // In UTC, as ConversationMessage::createdAt.
    [[nodiscard]] QDateTime createdAtAt(int index) const;
    // The text shown: a chat message's content.
    [[nodiscard]] const QString& textAt(int index) const;
    // The chat message, over a chat; null otherwise.
    [[nodiscard]] const Message* chatMessageAt(int index) const;
    // The conversation message as it is held, for a list of conversation messages; null over a
    // chat.
    [[nodiscard]] const ConversationMessage* heldAt(int index) const;
    [[nodiscard]] ConversationMessage at(int index) const;
    [[nodiscard]] QList<ConversationMessage> toList() const;
    // Both hold the very same list (so the same messages): nothing was compared.
    [[nodiscard]] bool sharesWith(const ConversationMessageList& other) const;

private:
    QList<ConversationMessage> m_items;
    QList<Message> m_chat;
    bool m_overChat = false;
};
