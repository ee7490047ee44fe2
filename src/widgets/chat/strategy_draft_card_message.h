#pragma once

#include "models/message.h"

#include <QPointer>
#include <QWidget>

class ChatService;
class CleanButton;

// The strategy-draft card of an interrupt, in its least form: the draft's title and narrative
// (from metadata "payload") and "Lock it in", which finalises the draft through the chat
// service. Without a readable payload it shows the fallback line.
class StrategyDraftCardMessage final : public QWidget {
    Q_OBJECT
public:
    StrategyDraftCardMessage(Message message, ChatService* chatService, QWidget* parent = nullptr);

    [[nodiscard]] bool isBusy() const { return m_busy; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void finalize();

    Message m_message;
    QPointer<ChatService> m_service;
    CleanButton* m_lock = nullptr;
    bool m_busy = false;
    bool m_hasDraft = false;
};
