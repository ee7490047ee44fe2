#include "services/platform/system_connectivity_source.h"

#include "utils/console.h"
#include "utils/log_categories.h"

#include <QNetworkInformation>

SystemConnectivitySource::SystemConnectivitySource(QObject* parent)
    : ConnectivitySource(parent)
{
}

QList<ConnectionKind> SystemConnectivitySource::kindsOf(const QNetworkInformation& info)
{
    if (info.reachability() == QNetworkInformation::Reachability::Disconnected) {
        return {ConnectionKind::none};
    }
    switch (info.transportMedium()) {
    case QNetworkInformation::TransportMedium::Ethernet:
        return {ConnectionKind::ethernet};
    case QNetworkInformation::TransportMedium::WiFi:
        return {ConnectionKind::wifi};
    case QNetworkInformation::TransportMedium::Cellular:
        return {ConnectionKind::mobile};
    case QNetworkInformation::TransportMedium::Bluetooth:
        return {ConnectionKind::bluetooth};
    case QNetworkInformation::TransportMedium::Unknown:
        break;
    }
    return {ConnectionKind::other};
}

QCoro::Task<QList<ConnectionKind>> SystemConnectivitySource::checkConnectivity()
{
    auto* info = QNetworkInformation::instance();
    if (!info && QNetworkInformation::loadDefaultBackend()) {
        info = QNetworkInformation::instance();
    }
    if (!info) {
        // Nothing can tell the state here; taken as connected, and no change is ever seen.
        if (!m_reportedNoBackend) {
            m_reportedNoBackend = true;
            consolePrint(lcNet(), QStringLiteral("[ConnectivityService] No network information "
                                                 "backend; assuming connected"));
        }
        co_return QList<ConnectionKind>{ConnectionKind::other};
    }
    if (!m_connected) {
        m_connected = true;
        const auto emitChange = [this, info] { Q_EMIT connectivityChanged(kindsOf(*info)); };
        connect(info, &QNetworkInformation::reachabilityChanged, this, emitChange);
        connect(info, &QNetworkInformation::transportMediumChanged, this, emitChange);
    }
    co_return kindsOf(*info);
}
