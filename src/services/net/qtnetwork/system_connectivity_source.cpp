#include "services/net/qtnetwork/system_connectivity_source.h"

#include "utils/console.h"
#include "utils/log_categories.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QNetworkInformation>
#include <QtGlobal>

namespace {
// The toolkit's default backend on Linux (up to Qt 6.4) is NetworkManager's, which starts only
// when NetworkManager is on the system bus. Loading any backend loads every network-information
// plugin first, the GLib one with GIO and GObject under it (a mebibyte resident for the run),
// although it is never the one chosen; so without NetworkManager nothing is loaded, with the
// same outcome as a failed load.
bool defaultBackendCanStart()
{
#if defined(Q_OS_LINUX) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    const QDBusConnection bus = QDBusConnection::systemBus();
    const QDBusConnectionInterface* daemon = bus.isConnected() ? bus.interface() : nullptr;
    return daemon && daemon->isServiceRegistered(QStringLiteral("org.freedesktop.NetworkManager"));
#else
    return true;
#endif
}
} // namespace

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
    if (!info && defaultBackendCanStart() && QNetworkInformation::loadDefaultBackend()) {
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
