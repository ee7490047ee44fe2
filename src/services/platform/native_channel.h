#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <qcorotask.h>

#include <memory>

// The answer of one call on a native method channel.
struct NativeCallResult {
    enum class Kind {
        // The handler answered; `value` holds the reply (a null QVariant is a null reply).
        value,
        // The handler failed; `code` and `message` say why.
        error,
        // Nothing on this host answers the channel or the method.
        missingHandler,
    };
    Kind kind = Kind::missingHandler;
    QVariant value;
    QString code;
    QString message;

    [[nodiscard]] static NativeCallResult ok(QVariant reply = {})
    {
        return {Kind::value, std::move(reply), {}, {}};
    }
    [[nodiscard]] static NativeCallResult failed(QString code, QString message)
    {
        return {Kind::error, {}, std::move(code), std::move(message)};
    }
    [[nodiscard]] static NativeCallResult missing() { return {}; }
};

// The native end of a method channel: answers calls by name with plain values (maps with text
// keys, texts, booleans, integers, lists of these). Runs on the interface thread; a call may
// suspend, and several calls may be in flight together.
class NativeMethodHandler {
public:
    virtual ~NativeMethodHandler() = default;
    // Answers missingHandler for a method it does not know.
    [[nodiscard]] virtual QCoro::Task<NativeCallResult> call(QString method,
                                                             QVariantMap arguments) = 0;
};

// The native end of an event channel: a stream of plain-value messages. listen() starts it,
// cancel() stops it; the messages arrive as message() on the interface thread.
class NativeEventSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void listen() = 0;
    virtual void cancel() = 0;

Q_SIGNALS:
    void message(const QVariant& message);
    // The native side's own failure; the stream goes on.
    void failed(const QString& code, const QString& message);
};

// The registry of the native handlers of this host, by channel name. The composition root
// installs the host's handlers at start-up; a channel with none answers every call with
// missingHandler and has no events.
class NativeChannels final {
public:
    [[nodiscard]] static NativeChannels& instance();

    // Replaces the handler of `channel`; nullptr removes it.
    void setMethodHandler(const QString& channel, std::shared_ptr<NativeMethodHandler> handler);
    void setEventSource(const QString& channel, std::shared_ptr<NativeEventSource> source);

    // Calls `method` on the handler of `channel`. The handler is kept alive for the call.
    [[nodiscard]] QCoro::Task<NativeCallResult> invoke(QString channel, QString method,
                                                       QVariantMap arguments = {}) const;
    // The event source of `channel`, or nullptr.
    [[nodiscard]] std::shared_ptr<NativeEventSource> eventSource(const QString& channel) const;

private:
    NativeChannels() = default;

    QHash<QString, std::shared_ptr<NativeMethodHandler>> m_handlers;
    QHash<QString, std::shared_ptr<NativeEventSource>> m_sources;
};
