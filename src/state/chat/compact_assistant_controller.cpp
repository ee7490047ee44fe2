#include "state/chat/compact_assistant_controller.h"

#include "state/chat/chat_controller.h"
#include "state/chat/live_chat.h"
#include "state/floating_composer_session.h"

#include <algorithm>

CompactAssistantController::CompactAssistantController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
{
}

CompactAssistantController::~CompactAssistantController()
{
    if (m_chat) {
        m_chat->disconnect(this);
    }
}

void CompactAssistantController::open()
{
    if (m_opened) {
        return;
    }
    m_opened = true;
    if (m_inputs.session) {
        m_chat = m_inputs.session->attachedChat();
    }
    if (!m_chat && m_inputs.makeChat) {
        m_owned = m_inputs.makeChat();
        m_chat = m_owned.get();
    }
    if (m_chat) {
        connect(m_chat, &LiveChat::changed, this, &CompactAssistantController::changed);
    }
    Q_EMIT changed();
}

QList<CompactAssistantController::Bubble> CompactAssistantController::bubbles() const
{
    return m_chat ? latestBubbles(m_chat->messages()) : QList<Bubble>{};
}

bool CompactAssistantController::isSending() const
{
    return m_chat && m_chat->isSending();
}

bool CompactAssistantController::isStreaming() const
{
    return m_chat && m_chat->isStreaming();
}

bool CompactAssistantController::hasSendable(const QString& text,
                                             const QList<Attachment>& attachments)
{
    const bool uploaded =
        std::any_of(attachments.begin(), attachments.end(), [](const Attachment& attachment) {
            return attachment.uploadStatus() == UploadStatus::Success &&
                   attachment.url().has_value();
        });
    return !text.trimmed().isEmpty() || uploaded;
}

QCoro::Task<bool> CompactAssistantController::send(QString text, QList<Attachment> attachments)
{
    if (!hasSendable(text, attachments) || !m_chat) {
        co_return false;
    }
    QPointer<LiveChat> chat = m_chat;
    ChatTurnOptions options;
    options.attachments = std::move(attachments);
    auto sending = chat->sendMessage(text.trimmed(), std::move(options));
    const bool started = co_await std::move(sending);
    co_return started;
}

void CompactAssistantController::expand()
{
    if (m_inputs.exitCompact) {
        m_inputs.exitCompact();
    }
}

QList<CompactAssistantController::Bubble>
CompactAssistantController::latestBubbles(const QList<Message>& messages)
{
    QList<Bubble> bubbles;
    const qsizetype first = std::max<qsizetype>(0, messages.size() - kShownMessages);
    for (qsizetype i = first; i < messages.size(); ++i) {
        const Message& message = messages.at(i);
        bubbles.append({message.content(), message.role() == QLatin1String("user")});
    }
    return bubbles;
}
