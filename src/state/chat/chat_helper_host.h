#pragma once

#include "models/json_object.h"
#include "models/message.h"
#include "state/chat/chat_phase.h"
#include "state/chat/chat_turn_options.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <optional>

class ChatService;
class QObject;

// What the helpers of a chat controller (its run polling and its interrupt responder) read and
// change of the chat they belong to. ChatController implements it and owns the helpers; they know
// only this side of it, so that neither they nor the controller include each other's header.
// Each member means what ChatController says of it. UI thread only.
class ChatHelperHost {
public:
    // The chat as an object: a helper holds a QPointer to it across each await, and touches
    // nothing once it is gone.
    [[nodiscard]] virtual QObject* lifetime() = 0;
    [[nodiscard]] virtual bool isDisposed() const = 0;
    [[nodiscard]] virtual bool isSending() const = 0;
    [[nodiscard]] virtual bool isStreaming() const = 0;
    [[nodiscard]] virtual const std::optional<QString>& conversationId() const = 0;
    [[nodiscard]] virtual const std::optional<QString>& pollingStatus() const = 0;
    [[nodiscard]] virtual const QList<Message>& transcript() const = 0;
    [[nodiscard]] virtual QString makeTempId(const QString& prefix) const = 0;
    [[nodiscard]] virtual ChatService& transport() = 0;

    // These three change the transcript without notifying.
    virtual void setTranscript(QList<Message> messages) = 0;
    virtual void setNormalizedMessages(QList<Message> messages) = 0;
    virtual void removeEmptyPendingAiPlaceholders() = 0;
    virtual void setPendingResolution(const QString& interruptId, JsonObject resolution) = 0;

    // Each stores and notifies.
    virtual void setPhase(ChatPhase phase) = 0;
    virtual void setWorkflowStatus(std::optional<QString> status) = 0;
    virtual void setPollingStatus(std::optional<QString> status) = 0;
    virtual void setError(std::optional<QString> error) = 0;
    virtual void notifyListeners() = 0;

    virtual void stopResultPoll() = 0;
    virtual QCoro::Task<void> loadMessages(ChatLoadOptions options = {}) = 0;
    virtual QCoro::Task<bool> postInterruptAnswer(QByteArray body,
                                                  std::function<void()> onAccepted) = 0;

protected:
    ChatHelperHost() = default;
    ~ChatHelperHost() = default;
};
