#pragma once

#include "models/attachment.h"
#include "models/message.h"
#include "state/chat/live_chat.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <memory>

class ChatController;
class FloatingComposerSession;

// The compact assistant's state: the chat it follows and sends into, the latest exchange of that
// chat, and the way back to the full window.
//
// open() picks the chat once: the one the floating composer session has attached (borrowed), or
// a new one from makeChat (owned, destroyed with the controller). Every change of the chat ends
// in changed(). A send is a turn of that chat; the chat adds the screen's context itself.
// UI thread only.
class CompactAssistantController final : public QObject {
    Q_OBJECT
public:
    struct Inputs {
        // The app-wide floating composer session; may be null.
        QPointer<FloatingComposerSession> session;
        // Makes the chat to own when the session has none attached; unset: no chat.
        std::function<std::unique_ptr<ChatController>()> makeChat;
        // Ends compact mode and goes back (CompactModeController::exit in the app); may be unset.
        std::function<void()> exitCompact;
    };

    // One message as the page shows it: its plain content, on the user's side or not.
    struct Bubble {
        QString text;
        bool fromUser = false;

        friend bool operator==(const Bubble&, const Bubble&) = default;
    };

    // The page shows the latest exchange: this many messages at most.
    static constexpr int kShownMessages = 2;

    explicit CompactAssistantController(Inputs inputs, QObject* parent = nullptr);
    ~CompactAssistantController() override;

    // Picks the chat (once; later calls change nothing) and starts following it.
    void open();

    [[nodiscard]] bool hasChat() const { return m_chat != nullptr; }
    [[nodiscard]] bool ownsChat() const { return m_owned != nullptr; }
    [[nodiscard]] LiveChat* chat() const { return m_chat; }
    // The last kShownMessages messages of the chat, oldest first; empty without a chat.
    [[nodiscard]] QList<Bubble> bubbles() const;
    [[nodiscard]] bool isSending() const;
    [[nodiscard]] bool isStreaming() const;

    // A turn of the user. False when nothing was sent: an empty text (after trimming) without an
    // uploaded attachment, no chat, or a turn the chat refused (one already running) or could
    // not start. True once the reply has started.
    [[nodiscard]] QCoro::Task<bool> send(QString text, QList<Attachment> attachments);

    // Back to the full window.
    void expand();

    // The bubbles of `messages`: the last kShownMessages, oldest first. A message is the user's
    // when its role is "user", as in the chat.
    [[nodiscard]] static QList<Bubble> latestBubbles(const QList<Message>& messages);
    // What counts as something to send: a non-blank text or an uploaded attachment.
    [[nodiscard]] static bool hasSendable(const QString& text,
                                          const QList<Attachment>& attachments);

Q_SIGNALS:
    void changed();

private:
    Inputs m_inputs;
    std::unique_ptr<ChatController> m_owned;
    QPointer<LiveChat> m_chat;
    bool m_opened = false;
};
