#pragma once

#include "services/rest/chat/chat_interrupt_answer.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <functional>
#include <optional>

class ChatController;
class QObject;

// What the cards and bubbles of a transcript may ask of the chat they belong to (answers to its
// interrupts, the edit of a sent message) and the one part of its state they follow: whether a
// turn or an answer is being sent or received. A value, cheap to copy; without a chat (the
// default, or once its chat is gone) it is never busy and every intent answers false at once.
// UI thread only.
class ChatCardActions final {
public:
    ChatCardActions() = default;
    // Implicit: a card may be handed its chat as it is (null for none).
    ChatCardActions(ChatController* chat); // NOLINT(google-explicit-constructor)

    // The chat is there to ask.
    [[nodiscard]] bool hasChat() const;
    // A turn, an answer or an edit is being sent, or a reply received.
    [[nodiscard]] bool isBusy() const;
    // Calls `slot` after every change of the chat while `context` lives; an empty connection
    // without a chat.
    QMetaObject::Connection watch(QObject* context, std::function<void()> slot) const;

    // The intents; each is true when the chat's reply stream started.
    [[nodiscard]] QCoro::Task<bool> answerInterrupt(QString interruptId, QString action,
                                                    ChatInterruptAnswer answer = {}) const;
    [[nodiscard]] QCoro::Task<bool> answerQuestion(QString interruptId,
                                                   std::optional<bool> confirmed,
                                                   std::optional<QString> freeText,
                                                   QStringList selectedValues) const;
    [[nodiscard]] QCoro::Task<bool> finalizeStrategyDraft(QString interruptId,
                                                          std::optional<QString> name,
                                                          std::optional<QString> narrative) const;
    [[nodiscard]] QCoro::Task<bool> refineStrategyDraft(QString interruptId,
                                                        QString instructions) const;
    [[nodiscard]] QCoro::Task<bool> editAndResume(QString messageId, QString newText) const;

private:
    QPointer<ChatController> m_chat;
};
