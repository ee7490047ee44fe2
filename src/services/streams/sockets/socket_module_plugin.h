#pragma once

#include "services/streams/message_socket.h"

#include <QObject>

// The entry of the socket module: the one object the program reaches Qt WebSockets through.
// Made by the plugin loader when the first voice or dictation socket is opened, never deleted.
class SocketModulePlugin final : public QObject, public MessageSocketFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KELD_MESSAGE_SOCKET_FACTORY_IID)
    Q_INTERFACES(MessageSocketFactory)
public:
    explicit SocketModulePlugin(QObject* parent = nullptr);

    [[nodiscard]] MessageSocket* createSocket(QObject* parent) const override;
};
