#pragma once

#include "utils/http_access.h"

#include <QObject>

// The entry of the network module: the one object the program reaches Qt Network through. Made
// by the plugin loader when the first request is sent, never deleted.
class NetworkModulePlugin final : public QObject, public HttpAccessFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KELD_HTTP_ACCESS_FACTORY_IID)
    Q_INTERFACES(HttpAccessFactory)
public:
    explicit NetworkModulePlugin(QObject* parent = nullptr);

    [[nodiscard]] HttpAccess* createAccess(QObject* parent) const override;
    [[nodiscard]] ConnectivitySource* createConnectivitySource(QObject* parent) const override;
    [[nodiscard]] bool isLoopbackAddress(const QString& host) const override;
};
