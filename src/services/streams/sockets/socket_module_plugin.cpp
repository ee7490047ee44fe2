#include "services/streams/sockets/socket_module_plugin.h"

#include "services/streams/sockets/web_message_socket.h"

SocketModulePlugin::SocketModulePlugin(QObject* parent)
    : QObject(parent)
{
}

MessageSocket* SocketModulePlugin::createSocket(QObject* parent) const
{
    return new WebMessageSocket(parent);
}
