#include "support/await_task.h"
#include "support/test_registry.h"

#include "config/env_config.h"
#include "services/app_wide/entity_refresh_bus.h"
#include "services/net/dio_client.h"
#include "services/stores/memory_secure_store.h"
#include "services/stores/secure_store.h"
#include "state/menu_counts_bus.h"
#include "support/fake_service.h"
#include "utils/modal_presence.h"

#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace {

const QString kPath = QStringLiteral("/dashboard/menu-counts");

FakeService::Reply countsReply(int goals)
{
    return FakeService::Reply::json({{"status", "ok"}, {"data", {{"goals", goals}, {"tasks", 3}}}});
}

} // namespace

class TestAppBuses final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fake = std::make_unique<FakeService>();
        QVERIFY(m_fake->listen());
        SecureStore::setInstance(std::make_unique<MemorySecureStore>());
        const QString base = m_fake->baseUrl();
        EnvConfig::setHostOverridesForTesting({base, base, base, base});
        DioClient::resetForTesting();
        MenuCountsBus::instance().resetForTesting();
    }

    void cleanup()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!MenuCountsBus::instance().isLoading(), 2000);
        DioClient::resetForTesting();
        EnvConfig::setHostOverridesForTesting({});
        m_fake.reset();
    }

    void ensureLoadedTwiceStartsOneFetch()
    {
        MenuCountsBus& bus = MenuCountsBus::instance();
        QSignalSpy changed(&bus, &MenuCountsBus::changed);
        m_fake->on("GET", kPath, countsReply(5).withDelay(50ms));
        bus.ensureLoaded();
        bus.ensureLoaded();
        QVERIFY(bus.isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(bus.isLoaded(), 2000);
        QVERIFY(!bus.isLoading());
        QCOMPARE(m_fake->count("GET", kPath), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(bus.counts().byKey(QStringLiteral("goals")), 5);
        QCOMPARE(bus.counts().byKey(QStringLiteral("tasks")), 3);

        // Loaded: nothing more is fetched.
        bus.ensureLoaded();
        QVERIFY(!bus.isLoading());
    }

    void failedFirstFetchShowsZerosThenSuccessReplaces()
    {
        MenuCountsBus& bus = MenuCountsBus::instance();
        QSignalSpy changed(&bus, &MenuCountsBus::changed);
        m_fake->on("GET", kPath, FakeService::Reply::empty(500));
        TestAwait::awaitTask(bus.refresh());
        QVERIFY(bus.isLoaded());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(bus.counts().byKey(QStringLiteral("goals")), 0);

        m_fake->on("GET", kPath, countsReply(7));
        TestAwait::awaitTask(bus.refresh());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(bus.counts().byKey(QStringLiteral("goals")), 7);

        // A later failure keeps the last good counts and says nothing.
        m_fake->on("GET", kPath, FakeService::Reply::dropped());
        TestAwait::awaitTask(bus.refresh());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(bus.counts().byKey(QStringLiteral("goals")), 7);
    }

    void repliesThatAreNotOkAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("status error") << QByteArray::fromStdString(
            ordered_json{{"status", "error"}, {"data", {{"goals", 2}}}}.dump());
        QTest::newRow("data not an object") << QByteArray::fromStdString(
            ordered_json{{"status", "ok"}, {"data", ordered_json::array({1})}}.dump());
        QTest::newRow("list body") << QByteArray::fromStdString(ordered_json::array().dump());
    }

    void repliesThatAreNotOkAreIgnored()
    {
        QFETCH(QByteArray, body);
        MenuCountsBus& bus = MenuCountsBus::instance();
        QSignalSpy changed(&bus, &MenuCountsBus::changed);
        m_fake->on("GET", kPath, FakeService::Reply::bytes(body, 200, "application/json"));
        TestAwait::awaitTask(bus.refresh());
        QVERIFY(!bus.isLoaded());
        QCOMPARE(changed.count(), 0);
        QVERIFY(!bus.isLoading());
    }

    void countsThatDoNotReadCountAsAFailedFetch()
    {
        MenuCountsBus& bus = MenuCountsBus::instance();
        QSignalSpy changed(&bus, &MenuCountsBus::changed);
        m_fake->on("GET", kPath,
                   FakeService::Reply::json({{"status", "ok"}, {"data", {{"goals", "3"}}}}));
        TestAwait::awaitTask(bus.refresh());
        QVERIFY(bus.isLoaded());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(bus.counts().byKey(QStringLiteral("goals")), 0);
    }

    void announcementsDuringAFetchAreDropped()
    {
        EntityRefreshBus& entities = EntityRefreshBus::instance();
        m_fake->on("GET", kPath, countsReply(4).withDelay(80ms));
        entities.notifyGoalsChanged();
        entities.notifyGoalsChanged();
        entities.notifyGoalsChanged();
        QTRY_VERIFY_WITH_TIMEOUT(MenuCountsBus::instance().isLoaded(), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(!MenuCountsBus::instance().isLoading(), 2000);
        QCOMPARE(m_fake->count("GET", kPath), 1);

        // The next announcement reloads again.
        entities.notifySubjectsChanged();
        QTRY_COMPARE_WITH_TIMEOUT(m_fake->count("GET", kPath), 2, 2000);
    }

    // A list page follows only its own family's version.
    void pagesReloadOnlyForTheirFamily()
    {
        EntityRefreshBus& entities = EntityRefreshBus::instance();
        m_fake->on("GET", kPath, countsReply(1));
        qint64 loadedFor = entities.subjectsVersion();
        int reloads = 0;
        const QMetaObject::Connection connection =
            connect(&entities, &EntityRefreshBus::changed, this, [&] {
                if (entities.subjectsVersion() != loadedFor) {
                    loadedFor = entities.subjectsVersion();
                    ++reloads;
                }
            });
        const qint64 goals = entities.goalsVersion();
        entities.notifyGoalsChanged();
        entities.notifySourceAdaptersChanged();
        QCOMPARE(entities.goalsVersion(), goals + 1);
        QCOMPARE(reloads, 0);
        entities.notifySubjectsChanged();
        QCOMPARE(reloads, 1);
        disconnect(connection);
    }

    void modalPresenceNeverGoesBelowZero()
    {
        ModalPresence& presence = ModalPresence::instance();
        QCOMPARE(presence.count(), 0);
        QSignalSpy changed(&presence, &ModalPresence::countChanged);
        presence.exit();
        QCOMPARE(presence.count(), 0);
        QCOMPARE(changed.count(), 0);

        presence.enter();
        presence.enter();
        presence.exit();
        QCOMPARE(presence.count(), 1);
        QCOMPARE(changed.count(), 3);
        QCOMPARE(changed.last().at(0).toInt(), 1);
        presence.exit();
        QCOMPARE(presence.count(), 0);
    }

private:
    std::unique_ptr<FakeService> m_fake;
};

KELD_TEST(TestAppBuses);
#include "tst_app_buses.moc"
