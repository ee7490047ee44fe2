#pragma once

#include "models/message.h"
#include "state/chat/chat_card_actions.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <optional>

class QGraphicsOpacityEffect;
class QuestionCard;
class QuestionResponse;

// The transcript item of a "question-card-v1" interrupt: the question of the message's
// metadata "payload" as a question card, whose answer goes to the agent through the chat. While
// another turn is sending or streaming the item is dimmed and its submit does nothing; while its
// own answer is being sent the card shows progress and a second answer is ignored. A missing or
// malformed payload shows one line naming the reason instead.
class QuestionCardMessage final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kBusyOpacity = 0.45;

    // Without a chat the card only shows the question.
    QuestionCardMessage(Message message, ChatCardActions chat, QWidget* parent = nullptr);

    [[nodiscard]] bool isSubmitting() const { return m_submitting; }
    // Another turn of the chat is running (the item is dimmed).
    [[nodiscard]] bool isBusy() const;
    // 1 or kBusyOpacity.
    [[nodiscard]] double itemOpacity() const;
    // Null when the payload could not be read.
    [[nodiscard]] QuestionCard* card() const { return m_card; }
    // "no payload" or "invalid payload" for the fallback line, else none.
    [[nodiscard]] const std::optional<QString>& fallbackReason() const { return m_fallback; }

private:
    void build();
    void syncBusy();
    void onSubmit(const QuestionResponse& response);
    QCoro::Task<void> handleSubmit(QuestionResponse response);

    Message m_message;
    ChatCardActions m_chat;
    QuestionCard* m_card = nullptr;
    QPointer<QGraphicsOpacityEffect> m_dim;
    std::optional<QString> m_fallback;
    bool m_submitting = false;
};
