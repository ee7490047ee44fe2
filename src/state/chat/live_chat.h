#pragma once

#include "models/message.h"
#include "state/chat/chat_turn_options.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcorotask.h>

// The side of a chat that a control following it live reads and asks: the transcript, whether a
// load, a send or a reply is under way, the user's next turn and the stop of a reply. Every change
// ends in changed(). ChatController implements it; the floating composer, its surface and the
// live suggestion strip follow a chat through it alone. UI thread only.
class LiveChat : public QObject {
    Q_OBJECT
public:
    // A copy; only the chat changes its transcript.
    [[nodiscard]] virtual QList<Message> messages() const = 0;
    // A first load is running (one that began with an empty transcript).
    [[nodiscard]] virtual bool isLoading() const = 0;
    // A request of a turn, an answer or an edit is being set up.
    [[nodiscard]] virtual bool isSending() const = 0;
    // A reply is being received, or a run is known to be active on the server.
    [[nodiscard]] virtual bool isStreaming() const = 0;

    // A turn of the user: true when its reply stream started, false when it was refused or
    // failed.
    virtual QCoro::Task<bool> sendMessage(QString text, ChatTurnOptions options = {}) = 0;
    // Stops the reply; only while streaming. Never fails visibly.
    virtual QCoro::Task<void> stopGeneration() = 0;

Q_SIGNALS:
    void changed();

protected:
    explicit LiveChat(QObject* parent = nullptr)
        : QObject(parent)
    {
    }
};
