#pragma once

#include "services/streams/message_socket.h"

#include <QWebSocket>

// A MessageSocket over Qt WebSockets: a QWebSocket of its own, whose signals it passes on.
class WebMessageSocket final : public MessageSocket {
    Q_OBJECT
public:
    explicit WebMessageSocket(QObject* parent);
    ~WebMessageSocket() override;

    void setMaxIncomingMessageBytes(quint64 bytes) override;
    void open(const QUrl& url, const QStringList& subprotocols) override;
    [[nodiscard]] bool isConnected() const override;
    void sendTextMessage(const QString& message) override;
    void sendBinaryMessage(const QByteArray& message) override;
    void close(QWebSocketProtocol::CloseCode code) override;
    void abort() override;
    [[nodiscard]] QString errorString() const override;
    [[nodiscard]] QWebSocketProtocol::CloseCode closeCode() const override;
    [[nodiscard]] QString closeReason() const override;

private:
    QWebSocket m_socket;
};
