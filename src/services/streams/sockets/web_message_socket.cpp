#include "services/streams/sockets/web_message_socket.h"

#include <QNetworkRequest>
#include <QWebSocketHandshakeOptions>

WebMessageSocket::WebMessageSocket(QObject* parent)
    : MessageSocket(parent)
    , m_socket(QString(), QWebSocketProtocol::VersionLatest)
{
    connect(&m_socket, &QWebSocket::connected, this, &MessageSocket::connected);
    connect(&m_socket, &QWebSocket::disconnected, this, &MessageSocket::disconnected);
    connect(&m_socket, &QWebSocket::textMessageReceived, this, &MessageSocket::textMessageReceived);
    connect(&m_socket, &QWebSocket::binaryMessageReceived, this,
            &MessageSocket::binaryMessageReceived);
    connect(&m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            &MessageSocket::errorOccurred);
}

// The socket is closed as it goes, after this object stopped being one to pass its signals on.
WebMessageSocket::~WebMessageSocket()
{
    m_socket.disconnect(this);
}

void WebMessageSocket::setMaxIncomingMessageBytes(quint64 bytes)
{
    m_socket.setMaxAllowedIncomingFrameSize(bytes);
    m_socket.setMaxAllowedIncomingMessageSize(bytes);
}

void WebMessageSocket::open(const QUrl& url, const QStringList& subprotocols)
{
    QWebSocketHandshakeOptions options;
    options.setSubprotocols(subprotocols);
    m_socket.open(QNetworkRequest(url), options);
}

bool WebMessageSocket::isConnected() const
{
    return m_socket.state() == QAbstractSocket::ConnectedState;
}

void WebMessageSocket::sendTextMessage(const QString& message)
{
    m_socket.sendTextMessage(message);
}

void WebMessageSocket::sendBinaryMessage(const QByteArray& message)
{
    m_socket.sendBinaryMessage(message);
}

void WebMessageSocket::close(QWebSocketProtocol::CloseCode code)
{
    m_socket.close(code);
}

void WebMessageSocket::abort()
{
    m_socket.abort();
}

QString WebMessageSocket::errorString() const
{
    return m_socket.errorString();
}

QWebSocketProtocol::CloseCode WebMessageSocket::closeCode() const
{
    return m_socket.closeCode();
}

QString WebMessageSocket::closeReason() const
{
    return m_socket.closeReason();
}
