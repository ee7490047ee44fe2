#include "models/conversation_message.h"

ConversationMessage ConversationMessage::fromMessage(const Message& message)
{
    ConversationMessage item;
    item.id = message.id();
    item.createdAt = message.createdAt().toUtc().toQDateTime();
    item.text = message.content();
    item.metadata = message.metadata().value_or(JsonObject());
    item.chatMessage = message;
    return item;
}

ConversationMessageList::ConversationMessageList(QList<ConversationMessage> messages)
    : m_items(std::move(messages))
{
}

ConversationMessageList ConversationMessageList::ofChat(QList<Message> messages)
{
    ConversationMessageList list;
    list.m_chat = std::move(messages);
    list.m_overChat = true;
    return list;
}

int ConversationMessageList::size() const
{
    return int(m_overChat ? m_chat.size() : m_items.size());
}

const QString& ConversationMessageList::idAt(int index) const
{
    return m_overChat ? m_chat.at(index).id() : m_items.at(index).id;
}

QDateTime ConversationMessageList::createdAtAt(int index) const
{
    return m_overChat ? m_chat.at(index).createdAt().toUtc().toQDateTime()
                      : m_items.at(index).createdAt;
}

const QString& ConversationMessageList::textAt(int index) const
{
    return m_overChat ? m_chat.at(index).content() : m_items.at(index).text;
}

const Message* ConversationMessageList::chatMessageAt(int index) const
{
    if (m_overChat) {
        return &m_chat.at(index);
    }
    const std::optional<Message>& chat = m_items.at(index).chatMessage;
    return chat ? &*chat : nullptr;
}

const ConversationMessage* ConversationMessageList::heldAt(int index) const
{
    return m_overChat ? nullptr : &m_items.at(index);
}

ConversationMessage ConversationMessageList::at(int index) const
{
    return m_overChat ? ConversationMessage::fromMessage(m_chat.at(index)) : m_items.at(index);
}

QList<ConversationMessage> ConversationMessageList::toList() const
{
    if (!m_overChat) {
        return m_items;
    }
    QList<ConversationMessage> items;
    items.reserve(m_chat.size());
    for (const Message& message : m_chat) {
        items.append(ConversationMessage::fromMessage(message));
    }
    return items;
}

bool ConversationMessageList::sharesWith(const ConversationMessageList& other) const
{
    if (m_overChat != other.m_overChat || size() != other.size()) {
        return false;
    }
    return m_overChat ? m_chat.constData() == other.m_chat.constData()
                      : m_items.constData() == other.m_items.constData();
}
