#include "state/floating_composer_session.h"

#include "state/chat/chat_controller.h"
#include "services/rest/pending_actions/pending_actions_for_thread_service.h"
#include "state/frame_build_scope.h"

FloatingComposerSession::FloatingComposerSession(QObject* parent)
    : QObject(parent)
{
}

ChatController* FloatingComposerSession::attachedChat() const
{
    return m_chat;
}

PendingActionsForThreadService* FloatingComposerSession::pendingActionsService() const
{
    return m_pendingActions;
}

void FloatingComposerSession::notifySafely()
{
    if (m_disposed) {
        return;
    }
    if (!FrameBuildScope::isBuilding()) {
        Q_EMIT changed();
        return;
    }
    // One put-off notification covers every change of the frame.
    if (m_notifyScheduled) {
        return;
    }
    m_notifyScheduled = true;
    FrameBuildScope::addPostFrameCallback([self = QPointer<FloatingComposerSession>(this)] {
        if (!self) {
            return;
        }
        self->m_notifyScheduled = false;
        if (!self->m_disposed) {
            Q_EMIT self->changed();
        }
    });
}

void FloatingComposerSession::attach(ChatController* chat, std::optional<QString> conversationId,
                                     LibraryPicker libraryPicker)
{
    if (m_chat == chat && m_conversationId == conversationId && m_libraryPicker == libraryPicker) {
        return;
    }
    m_chat = chat;
    m_conversationId = std::move(conversationId);
    m_libraryPicker = std::move(libraryPicker);
    notifySafely();
}

void FloatingComposerSession::detach(const ChatController* owner)
{
    if (owner && m_chat && owner == m_chat.data()) {
        forceDetach();
    }
}

void FloatingComposerSession::detach(const std::shared_ptr<const ComposerCapabilities>& owner)
{
    if (owner && owner == m_capabilities) {
        forceDetach();
    }
}

void FloatingComposerSession::forceDetach()
{
    if (!m_chat && !m_conversationId && !m_libraryPicker &&
        m_capabilities == ComposerCapabilities::aiOnly()) {
        return;
    }
    m_chat.clear();
    m_conversationId.reset();
    m_libraryPicker.reset();
    m_capabilities = ComposerCapabilities::aiOnly();
    m_mode = ComposerMode::youPlusAiRefine;
    m_activePaId.reset();
    m_pendingActions.clear();
    notifySafely();
}

void FloatingComposerSession::setDraft(const QString& text)
{
    if (text == m_draft) {
        return;
    }
    m_draft = text;
    notifySafely();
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
    notifySafely();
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
    notifySafely();
}

void FloatingComposerSession::resetCapabilities()
{
    if (m_capabilities == ComposerCapabilities::aiOnly() && !m_activePaId && !m_pendingActions) {
        return;
    }
    m_capabilities = ComposerCapabilities::aiOnly();
    m_mode = ComposerMode::youPlusAiRefine;
    m_activePaId.reset();
    m_pendingActions.clear();
    notifySafely();
}

void FloatingComposerSession::bindActivePa(std::optional<QString> id)
{
    if (id == m_activePaId) {
        return;
    }
    m_activePaId = std::move(id);
    notifySafely();
}

void FloatingComposerSession::bindPendingActionsService(PendingActionsForThreadService* service)
{
    if (service == m_pendingActions.data()) {
        return;
    }
    m_pendingActions = service;
    notifySafely();
}

void FloatingComposerSession::focus(std::optional<QString> seed)
{
    if (seed) {
        setDraft(*seed);
    }
    ++m_focusRequests;
    if (!m_disposed) {
        Q_EMIT focusRequested(m_focusRequests);
    }
}

void FloatingComposerSession::dispose()
{
    m_disposed = true;
}
