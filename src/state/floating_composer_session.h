#pragma once

#include "state/composer_capabilities.h"
#include "state/composer_mode.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ChatController;
class PendingActionsForThreadService;

// The shell's floating composer, app-wide: the chat it sends into, what the visible page lets
// it do, its mode, its draft and the pending reply draft it acts on. Holds the chat controller,
// the capabilities and the pending-actions service by reference; each belongs to the page that
// attached or declared it.
//
// Every change notifies changed(): at once when no frame is being built (FrameBuildScope),
// otherwise once after that frame, however many changes the frame made; nothing after
// dispose().
class FloatingComposerSession final : public QObject {
    Q_OBJECT
public:
    using LibraryPicker = std::shared_ptr<const std::function<void()>>;

    explicit FloatingComposerSession(QObject* parent = nullptr);

    [[nodiscard]] ChatController* attachedChat() const;
    [[nodiscard]] const std::optional<QString>& attachedConversationId() const
    {
        return m_conversationId;
    }
    [[nodiscard]] const LibraryPicker& libraryPicker() const { return m_libraryPicker; }
    [[nodiscard]] const QString& draft() const { return m_draft; }
    [[nodiscard]] const std::shared_ptr<const ComposerCapabilities>& capabilities() const
    {
        return m_capabilities;
    }
    [[nodiscard]] ComposerMode mode() const { return m_mode; }
    [[nodiscard]] const std::optional<QString>& activePaId() const { return m_activePaId; }
    [[nodiscard]] PendingActionsForThreadService* pendingActionsService() const;
    [[nodiscard]] int focusRequests() const { return m_focusRequests; }
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

    // Nothing when all three are the ones held (the picker by identity).
    void attach(ChatController* chat, std::optional<QString> conversationId,
                LibraryPicker libraryPicker = {});
    // Lets go of everything but the draft, but only when `owner` is the attached chat (or the
    // capabilities held): a page never lets go of what a newer page attached.
    void detach(const ChatController* owner);
    void detach(const std::shared_ptr<const ComposerCapabilities>& owner);
    // Chat, conversation, picker, capabilities (aiOnly), mode (youPlusAiRefine) and the pending
    // action go; the draft stays.
    void forceDetach();
    void setDraft(const QString& text);
    void clearDraft();
    // The error text when the mode needs a binding the capabilities lack (nothing changes then).
    std::optional<QString> setMode(ComposerMode mode);
    // Takes the capabilities' default mode; nothing when they are the ones held.
    void declareCapabilities(std::shared_ptr<const ComposerCapabilities> capabilities);
    // Back to aiOnly, youPlusAiRefine, no pending action and no pending-actions service; chat
    // and draft stay.
    void resetCapabilities();
    void bindActivePa(std::optional<QString> id);
    void bindPendingActionsService(PendingActionsForThreadService* service);
    // Seeds the draft when a seed is given, then raises focusRequests (focusRequested()).
    void focus(std::optional<QString> seed = std::nullopt);
    // Ends the session: no notification follows, a put-off one included.
    void dispose();

Q_SIGNALS:
    void changed();
    void focusRequested(int count);

private:
    void notifySafely();

    QPointer<ChatController> m_chat;
    std::optional<QString> m_conversationId;
    LibraryPicker m_libraryPicker;
    QString m_draft;
    std::shared_ptr<const ComposerCapabilities> m_capabilities = ComposerCapabilities::aiOnly();
    ComposerMode m_mode = ComposerMode::youPlusAiRefine;
    std::optional<QString> m_activePaId;
    QPointer<PendingActionsForThreadService> m_pendingActions;
    int m_focusRequests = 0;
    bool m_disposed = false;
    bool m_notifyScheduled = false;
};
