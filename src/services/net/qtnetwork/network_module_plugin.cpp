#include "services/net/qtnetwork/network_module_plugin.h"

#include "services/net/qtnetwork/qt_http_access.h"
#include "services/net/qtnetwork/system_connectivity_source.h"

#include <QHostAddress>

NetworkModulePlugin::NetworkModulePlugin(QObject* parent)
    : QObject(parent)
{
}

HttpAccess* NetworkModulePlugin::createAccess(QObject* parent) const
{
    return new QtHttpAccess(parent);
}

ConnectivitySource* NetworkModulePlugin::createConnectivitySource(QObject* parent) const
{
    return new SystemConnectivitySource(parent);
}

bool NetworkModulePlugin::isLoopbackAddress(const QString& host) const
{
    return QHostAddress(host).isLoopback();
}
