#pragma once

#include "state/conversation_data_source.h"

#include <QPointer>

class ChatService;

// The conversation source over one chat service: its messages as conversation messages, its
// loading, error, older-page, polling, snapshot, setup-context and workflow state as they are,
// and a notification on every change of the service. It has no approval cells (the chat draws
// its own inside the bubbles), loads nothing (the host has opened the conversation on the
// service) and answers approval actions with nothing. The service stays with its owner;
// dispose() only stops listening to it.
class ChatServiceConversationDataSource final : public ConversationDataSource {
    Q_OBJECT
public:
    explicit ChatServiceConversationDataSource(ChatService* service, QObject* parent = nullptr);
    ~ChatServiceConversationDataSource() override;

    // The service, or null once it is gone or the source is disposed.
    [[nodiscard]] ChatService* service() const;
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

    [[nodiscard]] QList<ConversationMessage> messages() const override;
    // The chat's own list, shared.
    [[nodiscard]] ConversationMessageList messageList() const override;
    [[nodiscard]] bool isInitialLoading() const override;
    [[nodiscard]] std::optional<QString> errorMessage() const override;
    [[nodiscard]] bool isLoadingOlder() const override;
    [[nodiscard]] bool hasOlderMessages() const override;
    [[nodiscard]] std::optional<QString> pollingLabel() const override;
    [[nodiscard]] std::optional<ScreenSnapshot> screenSnapshot() const override;
    [[nodiscard]] std::optional<SetupSessionContext> setupSessionContext() const override;
    [[nodiscard]] std::optional<QString> workflowStatus() const override;
    [[nodiscard]] QCoro::Task<void> initialLoad() override;
    [[nodiscard]] QCoro::Task<void> handleHitlAction(QString cellId, HitlAction action) override;
    void dispose() override;

private:
    QPointer<ChatService> m_service;
    QMetaObject::Connection m_listener;
    bool m_disposed = false;
};
