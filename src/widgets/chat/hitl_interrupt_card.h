#pragma once

#include "models/chat_payload_kind.h"
#include "models/message.h"

#include <QPointer>
#include <QWidget>

class ChatService;
class CleanButton;
class QLabel;

// The approval card of a typed interrupt, in its least form: the interrupt's text, the kind,
// and Approve / Decline, which answer through the chat service ("APPROVE", "REJECT"). The
// buttons wait while the service is sending or streaming, and one answer is sent at most.
class HITLInterruptCard final : public QWidget {
    Q_OBJECT
public:
    HITLInterruptCard(Message message, ChatPayloadKind kind, ChatService* chatService,
                      QWidget* parent = nullptr);

    [[nodiscard]] ChatPayloadKind kind() const { return m_kind; }
    // The interrupt id, else the message id.
    [[nodiscard]] QString proposalId() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void answer(const QString& action);

    Message m_message;
    ChatPayloadKind m_kind;
    QPointer<ChatService> m_service;
    CleanButton* m_approve = nullptr;
    CleanButton* m_decline = nullptr;
    bool m_answered = false;
};
