#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWebSocketProtocol>

// One WebSocket of text and binary messages, as the voice conversation and the dictation use
// it. Made by the socket module (libkeld_sockets, every use of Qt WebSockets) through
// MessageSockets, so that the program maps Qt WebSockets only when a first socket is opened. UI
// thread only.
class MessageSocket : public QObject {
    Q_OBJECT
public:
    ~MessageSocket() override = default;

    // The largest frame and message taken in: a larger one closes the socket with
    // QWebSocketProtocol::CloseCodeTooMuchData instead of being gathered.
    virtual void setMaxIncomingMessageBytes(quint64 bytes) = 0;
    // Starts the handshake with `url`, offering `subprotocols` (none when empty): connected(), or
    // errorOccurred() and disconnected(), follow.
    virtual void open(const QUrl& url, const QStringList& subprotocols = {}) = 0;
    [[nodiscard]] virtual bool isConnected() const = 0;
    virtual void sendTextMessage(const QString& message) = 0;
    virtual void sendBinaryMessage(const QByteArray& message) = 0;
    // Sends the closing handshake with `code`; disconnected() follows.
    virtual void
    close(QWebSocketProtocol::CloseCode code = QWebSocketProtocol::CloseCodeNormal) = 0;
    // Drops the connection at once, without a closing handshake.
    virtual void abort() = 0;
    // What the last failure was.
    [[nodiscard]] virtual QString errorString() const = 0;
    // The code and reason of the closing handshake, once closed.
    [[nodiscard]] virtual QWebSocketProtocol::CloseCode closeCode() const = 0;
    [[nodiscard]] virtual QString closeReason() const = 0;

Q_SIGNALS:
    void connected();
    void disconnected();
    void textMessageReceived(const QString& message);
    void binaryMessageReceived(const QByteArray& message);
    // The connection failed or broke; errorString() says how.
    void errorOccurred();

protected:
    explicit MessageSocket(QObject* parent)
        : QObject(parent)
    {
    }
};

// What the socket module makes for MessageSockets. Stateless: called on the UI thread only.
class MessageSocketFactory {
public:
    virtual ~MessageSocketFactory() = default;

    // A socket that is not open yet, owned by `parent`.
    [[nodiscard]] virtual MessageSocket* createSocket(QObject* parent) const = 0;

protected:
    MessageSocketFactory() = default;
    MessageSocketFactory(const MessageSocketFactory&) = default;
    MessageSocketFactory& operator=(const MessageSocketFactory&) = default;
};

#define KELD_MESSAGE_SOCKET_FACTORY_IID "app.keld.MessageSocketFactory/1.0"
Q_DECLARE_INTERFACE(MessageSocketFactory, KELD_MESSAGE_SOCKET_FACTORY_IID)

// Loads the socket module on the first socket, from where the other modules are looked for (see
// PluginModule). UI thread only, with the application object created.
class MessageSockets final {
public:
    MessageSockets() = delete;

    // A socket that is not open yet, owned by `parent`; null when the module cannot be loaded.
    [[nodiscard]] static MessageSocket* create(QObject* parent);
    // Why the module could not be loaded; empty while it loads or has not been asked for.
    [[nodiscard]] static QString errorText();
};
