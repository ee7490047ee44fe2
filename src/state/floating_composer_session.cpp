#include "state/floating_composer_session.h"

#include "services/chat_service.h"

FloatingComposerSession::FloatingComposerSession(QObject* parent) : QObject(parent) {}

ChatService* FloatingComposerSession::attachedChatService() const
{
    return m_chat;
}

void FloatingComposerSession::attach(ChatService* chat, std::optional<QString> conversationId,
                                     LibraryPicker libraryPicker)
{
    if (m_chat == chat && m_conversationId == conversationId &&
        m_libraryPicker == libraryPicker) {
        return;
    }
    m_chat = chat;
    m_conversationId = std::move(conversationId);
    m_libraryPicker = std::move(libraryPicker);
    Q_EMIT changed();
}

void FloatingComposerSession::setDraft(const QString& text)
{
    if (text == m_draft) {
        return;
    }
    m_draft = text;
    Q_EMIT changed();
}

void FloatingComposerSession::clearDraft()
{
    setDraft({});
}

std::optional<QString> FloatingComposerSession::setMode(ComposerMode mode)
{
    if (mode == m_mode) {
        return std::nullopt;
    }
    if (!m_capabilities->isBound()) {
        if (mode == ComposerMode::you) {
            return QStringLiteral("Cannot switch to You mode without a LiteralSendBinding");
        }
        if (mode == ComposerMode::aiRegen) {
            return QStringLiteral("Cannot switch to AI Regen mode without a reply binding");
        }
    }
    m_mode = mode;
    Q_EMIT changed();
    return std::nullopt;
}

void FloatingComposerSession::declareCapabilities(
    std::shared_ptr<const ComposerCapabilities> capabilities)
{
    if (!capabilities || capabilities == m_capabilities) {
        return;
    }
    m_capabilities = std::move(capabilities);
    m_mode = m_capabilities->defaultMode();
    Q_EMIT changed();
}

void FloatingComposerSession::resetCapabilities()
{
    if (m_capabilities == ComposerCapabilities::aiOnly() && !m_activePaId) {
        return;
    }
    m_capabilities = ComposerCapabilities::aiOnly();
    m_mode = ComposerMode::youPlusAiRefine;
    m_activePaId.reset();
    Q_EMIT changed();
}

void FloatingComposerSession::bindActivePa(std::optional<QString> id)
{
    if (id == m_activePaId) {
        return;
    }
    m_activePaId = std::move(id);
    Q_EMIT changed();
}

void FloatingComposerSession::focus(std::optional<QString> seed)
{
    if (seed) {
        setDraft(*seed);
    }
    ++m_focusRequests;
    Q_EMIT focusRequested(m_focusRequests);
}
