#pragma once

#include "state/composer_capabilities.h"
#include "state/composer_mode.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ChatService;

// The shell's floating composer, app-wide: the chat it sends into, what the visible page lets
// it do, its mode and its draft. Notifies changed() on every change, at once. Holds the chat
// service and the capabilities by reference; each belongs to the page that attached them.
class FloatingComposerSession final : public QObject {
    Q_OBJECT
public:
    using LibraryPicker = std::shared_ptr<const std::function<void()>>;

    explicit FloatingComposerSession(QObject* parent = nullptr);

    [[nodiscard]] ChatService* attachedChatService() const;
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
    [[nodiscard]] int focusRequests() const { return m_focusRequests; }

    // Nothing when all three are the ones held (the picker by identity).
    void attach(ChatService* chat, std::optional<QString> conversationId,
                LibraryPicker libraryPicker = {});
    void setDraft(const QString& text);
    void clearDraft();
    // The error text when the mode needs a binding the capabilities lack (nothing changes then).
    std::optional<QString> setMode(ComposerMode mode);
    // Takes the capabilities' default mode; nothing when they are the ones held.
    void declareCapabilities(std::shared_ptr<const ComposerCapabilities> capabilities);
    // Back to aiOnly, youPlusAiRefine and no pending action; chat and draft stay.
    void resetCapabilities();
    void bindActivePa(std::optional<QString> id);
    // Seeds the draft when a seed is given, then raises focusRequests (focusRequested()).
    void focus(std::optional<QString> seed = std::nullopt);

Q_SIGNALS:
    void changed();
    void focusRequested(int count);

private:
    QPointer<ChatService> m_chat;
    std::optional<QString> m_conversationId;
    LibraryPicker m_libraryPicker;
    QString m_draft;
    std::shared_ptr<const ComposerCapabilities> m_capabilities = ComposerCapabilities::aiOnly();
    ComposerMode m_mode = ComposerMode::youPlusAiRefine;
    std::optional<QString> m_activePaId;
    int m_focusRequests = 0;
};
