#pragma once

#include "models/transcript_message.h"

#include <QList>
#include <QObject>
#include <QPointer>

class ChatService;

// The transcript source over one chat service: its messages as transcript messages, and a
// notification on every change of the service. The service stays with its owner; dispose()
// only stops listening to it.
class ChatServiceConversationDataSource final : public QObject {
    Q_OBJECT
public:
    explicit ChatServiceConversationDataSource(ChatService* service, QObject* parent = nullptr);
    ~ChatServiceConversationDataSource() override;

    // The service, or null once it is gone or the source is disposed.
    [[nodiscard]] ChatService* service() const;
    // The service's messages in order, each with its id, creation time, content, metadata (an
    // empty object when it has none) and the message itself.
    [[nodiscard]] QList<TranscriptMessage> messages() const;
    void dispose();
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

Q_SIGNALS:
    void changed();

private:
    QPointer<ChatService> m_service;
    QMetaObject::Connection m_listener;
    bool m_disposed = false;
};
