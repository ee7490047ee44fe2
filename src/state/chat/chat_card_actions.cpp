#include "state/chat/chat_card_actions.h"

#include "state/chat/chat_controller.h"

#include <QObject>

namespace {

QCoro::Task<bool> chatCardRefused()
{
    co_return false;
}

} // namespace

ChatCardActions::ChatCardActions(ChatController* chat)
    : m_chat(chat)
{
}

bool ChatCardActions::hasChat() const
{
    return !m_chat.isNull();
}

bool ChatCardActions::isBusy() const
{
    return m_chat && (m_chat->isSending() || m_chat->isStreaming());
}

QMetaObject::Connection ChatCardActions::watch(QObject* context, std::function<void()> slot) const
{
    if (!m_chat) {
        return {};
    }
    return QObject::connect(m_chat.data(), &ChatController::changed, context, std::move(slot));
}

QCoro::Task<bool> ChatCardActions::answerInterrupt(QString interruptId, QString action,
                                                   ChatInterruptAnswer answer) const
{
    if (!m_chat) {
        return chatCardRefused();
    }
    return m_chat->sendInterruptResponse(std::move(interruptId), std::move(action),
                                         std::move(answer));
}

QCoro::Task<bool> ChatCardActions::answerQuestion(QString interruptId,
                                                  std::optional<bool> confirmed,
                                                  std::optional<QString> freeText,
                                                  QStringList selectedValues) const
{
    if (!m_chat) {
        return chatCardRefused();
    }
    return m_chat->sendQuestionResponse(std::move(interruptId), confirmed, std::move(freeText),
                                        std::move(selectedValues));
}

QCoro::Task<bool> ChatCardActions::finalizeStrategyDraft(QString interruptId,
                                                         std::optional<QString> name,
                                                         std::optional<QString> narrative) const
{
    if (!m_chat) {
        return chatCardRefused();
    }
    return m_chat->finalizeStrategyDraft(std::move(interruptId), std::move(name),
                                         std::move(narrative));
}

QCoro::Task<bool> ChatCardActions::refineStrategyDraft(QString interruptId,
                                                       QString instructions) const
{
    if (!m_chat) {
        return chatCardRefused();
    }
    return m_chat->refineStrategyDraft(std::move(interruptId), std::move(instructions));
}

QCoro::Task<bool> ChatCardActions::editAndResume(QString messageId, QString newText) const
{
    if (!m_chat) {
        return chatCardRefused();
    }
    return m_chat->editAndResume(std::move(messageId), std::move(newText));
}
