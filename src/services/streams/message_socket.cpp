#include "services/streams/message_socket.h"

#include "utils/plugin_module.h"

namespace {

PluginModule& socketModule()
{
    static PluginModule module(
        QStringLiteral("keld_sockets"), QStringLiteral("socket module"),
        [](QObject* plugin) { return qobject_cast<MessageSocketFactory*>(plugin) != nullptr; });
    return module;
}

} // namespace

MessageSocket* MessageSockets::create(QObject* parent)
{
    auto* factory = qobject_cast<MessageSocketFactory*>(socketModule().instance());
    return factory ? factory->createSocket(parent) : nullptr;
}

QString MessageSockets::errorText()
{
    return socketModule().errorText();
}
