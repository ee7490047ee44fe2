#include "support/await_task.h"
#include "support/fixtures.h"
#include "support/test_registry.h"
#include "local-service/local_service_routes.h"
#include "services/tst_dio_client_support.h"

#include "services/rest/desktop_context/dio_desktop_context_api.h"

#include <QDir>
#include <QTest>

#include <variant>

// The screen-awareness events of the local service's route table: an upload is accepted with
// the preferences echoed, the summary counts what is stored, and "delete everything" empties it.
class TestLocalServiceDesktopContextEvents final : public QObject {
    Q_OBJECT

    DioTestSupport::Fixture m_fixture;
    LocalServiceRoutes::Services m_services;

private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        m_fixture.storeTokens(QStringLiteral("tok-local"), QStringLiteral("tok-refresh"), 3600'000);
        m_services = LocalServiceRoutes::load(QDir(Fixtures::dir()));
        for (auto& [key, service] : m_services) {
            QVERIFY(service->listen());
        }
        EnvConfig::setHostOverridesForTesting(
            {m_services.at("api")->baseUrl(), m_services.at("auth")->baseUrl(),
             m_services.at("ai")->baseUrl(), m_services.at("sm")->baseUrl()});
    }

    void cleanup()
    {
        m_services.clear();
        m_fixture.tearDown();
    }

    void uploadSummaryAndDeletion()
    {
        const DioDesktopContextApi api;
        const DesktopContextEvent event({.clientEventId = QStringLiteral("e-1"),
                                         .application = QStringLiteral("Firefox"),
                                         .applicationId = QStringLiteral("firefox"),
                                         .windowTitle = QStringLiteral("Plan")});
        const IngestOutcome outcome =
            TestAwait::awaitTask(api.postEvents(QStringLiteral("unknown"), {event, event}));
        const auto* success = std::get_if<IngestSuccess>(&outcome);
        QVERIFY(success);
        QVERIFY(success->result.captureEnabled());
        QCOMPARE(success->result.retentionDays(), 7);
        QCOMPARE(success->result.allowedApps(), std::optional<QStringList>(QStringList()));

        const DesktopContextSummary before = TestAwait::awaitTask(api.getSummary());
        QCOMPARE(before.eventsStored(), 12);
        QCOMPARE(before.topApplications().size(), 2);
        QVERIFY(before.oldestAt() && before.newestAt());

        QCOMPARE(TestAwait::awaitTask(api.deleteAll(true)), 12);
        const DesktopContextSummary after = TestAwait::awaitTask(api.getSummary());
        QCOMPARE(after.eventsStored(), 0);
        QVERIFY(after.topApplications().isEmpty());
    }
};

KELD_TEST(TestLocalServiceDesktopContextEvents);
#include "tst_local_service_desktop_context_events.moc"
