#pragma once

#include "state/conversation_data_source.h"

#include <QPointer>

class ChatController;

// The conversation source over one chat controller: its messages as conversation messages, its
// loading, error, older-page, polling, snapshot, setup-context and workflow state as they are,
// and a notification on every change of the chat. It has no approval cells (the chat draws its
// own inside the bubbles), loads nothing (the host has opened the conversation on the chat) and
// answers approval actions with nothing. The chat stays with its owner; dispose() only stops
// listening to it.
class ChatConversationDataSource final : public ConversationDataSource {
    Q_OBJECT
public:
    explicit ChatConversationDataSource(ChatController* chat, QObject* parent = nullptr);
    ~ChatConversationDataSource() override;

    // The chat, or null once it is gone or the source is disposed.
    [[nodiscard]] ChatController* chat() const;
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
    QPointer<ChatController> m_chat;
    QMetaObject::Connection m_listener;
    bool m_disposed = false;
};
