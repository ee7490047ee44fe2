#include "settle_task.h"
#include "support/test_registry.h"

#include "services/platform/connectivity_source.h"
#include "utils/http_access.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QTest>

#include <memory>

namespace {
// The network-information plugins mapped into this process.
QByteArrayList loadedNetworkInformationPlugins()
{
    QByteArrayList plugins;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (maps.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : maps.readAll().split('\n')) {
            if (line.contains("/networkinformation/") &&
                !plugins.contains(line.split('/').last())) {
                plugins.append(line.split('/').last());
            }
        }
    }
    return plugins;
}
} // namespace

// The system's connection kinds where nothing can tell them: Linux without NetworkManager.
class TestSystemConnectivitySource final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void withoutNetworkManagerReadsConnectedAndLoadsNoPlugin()
    {
#if !defined(Q_OS_LINUX)
        QSKIP("NetworkManager is looked for on Linux only");
#endif
        const QDBusConnection bus = QDBusConnection::systemBus();
        if (bus.isConnected() && bus.interface()->isServiceRegistered(
                                     QStringLiteral("org.freedesktop.NetworkManager"))) {
            QSKIP("NetworkManager runs here");
        }
        QVERIFY(loadedNetworkInformationPlugins().isEmpty());
        // The system's own source, from the network module.
        const std::unique_ptr<ConnectivitySource> source(
            HttpAccesses::createConnectivitySource(nullptr));
        QVERIFY2(source, qPrintable(HttpAccesses::errorText()));
        for (int check = 0; check < 2; ++check) {
            const auto kinds = settle(source->checkConnectivity());
            QVERIFY(kinds->done);
            QCOMPARE(kinds->value, QList<ConnectionKind>{ConnectionKind::other});
        }
        // The GLib plugin (and GIO under it) would be mapped with any backend load.
        QCOMPARE(loadedNetworkInformationPlugins(), QByteArrayList());
    }
};

KELD_TEST(TestSystemConnectivitySource);
#include "tst_system_connectivity_source.moc"
