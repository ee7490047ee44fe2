#include "support/test_registry.h"

#include "services/tst_auth_service_env.h"

#include "services/engines/desktop_context_service.h"
#include "services/stores/desktop_context_buffer.h"
#include "services/stores/hive_bootstrap.h"
#include "support/await_task.h"
#include "support/scripted_desktop_context_plugin.h"
#include "support/scripted_desktop_context_timer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

// The capture service over the program's uploader and buffer, against the fake service.
class TestDesktopContextServiceUploads final : public QObject {
    Q_OBJECT

    std::unique_ptr<AuthTest::AuthEnv> m_env;
    ScriptedDesktopContextTimers m_timers;

    // Fires the running 60 s upload timer; false when none runs.
    bool fireUploads()
    {
        ScriptedDesktopContextTimer* uploads = m_timers.running(std::chrono::seconds(60));
        if (uploads) {
            uploads->fire();
        }
        return uploads != nullptr;
    }

    [[nodiscard]] qsizetype posts() const
    {
        return m_env->service.count("POST", QStringLiteral("/desktop-context/events"));
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<AuthTest::AuthEnv>();
        m_env->putSecure(QStringLiteral("access_token"), QStringLiteral("tok-capture"));
        m_env->putSecure(QStringLiteral("refresh_token"), QStringLiteral("ref-capture"));
        m_env->putSecure(QStringLiteral("token_expires_at"),
                         QString::number(QDateTime::currentMSecsSinceEpoch() + 3600 * 1000));
        HiveBootstrap::resetForTesting();
        m_timers.clear();
    }

    void cleanup()
    {
        ScriptedDesktopContextPlugin::uninstall();
        HiveBootstrap::resetForTesting();
        m_env.reset();
    }

    // Refused twice (after the token check), the uploads pause capture; turning capture off and
    // on lets them go again, and an accepted upload's echo reaches the settings.
    void lostAuthorisationPausesCaptureUntilTheNextEnable()
    {
        const auto plugin = ScriptedDesktopContextPlugin::install();
        plugin->foreground = QVariantMap{{QStringLiteral("application"), QStringLiteral("Editor")},
                                         {QStringLiteral("windowTitle"), QStringLiteral("notes")}};
        m_env->service.on("POST", QStringLiteral("/desktop-context/events"),
                          FakeService::Reply::json({{"message", "expired"}}, 401));
        DesktopContextServiceParts parts;
        parts.uploads.timers = m_timers.factory();
        parts.uploads.ensureValidToken = []() -> QCoro::Task<bool> { co_return true; };
        DesktopContextService service(parts);
        TestAwait::awaitTask(service.enable());
        QTRY_VERIFY(service.lastEvent().has_value());

        // The event is stored shortly after the capture.
        QTRY_VERIFY_WITH_TIMEOUT((fireUploads(), posts() == 2), 5000);
        QTRY_COMPARE(service.status(), DesktopContextStatus::paused);
        // Nothing goes while the authorisation is lost.
        QVERIFY(fireUploads());
        QCoreApplication::processEvents();
        QCOMPARE(posts(), 2);

        m_env->service.on(
            "POST", QStringLiteral("/desktop-context/events"),
            FakeService::Reply::json(
                {{"data", {{"stored", 1}, {"captureEnabled", true}, {"retentionDays", 3}}}}));
        service.disable();
        TestAwait::awaitTask(service.enable());
        QCOMPARE(service.status(), DesktopContextStatus::idle);
        QTRY_VERIFY_WITH_TIMEOUT((fireUploads(), posts() >= 3), 5000);
        QTRY_VERIFY(service.settings().has_value());
        QCOMPARE(service.settings()->retentionDays(), 3);
        QCOMPARE(service.status(), DesktopContextStatus::idle);
        service.disable();
    }

    // Turning capture off ends the upload under way: the post in flight is aborted (its batch
    // stays, as nothing it answered is taken in) and no further batch goes. The waiting events
    // stay on this computer and go once capture is turned on again.
    void turningCaptureOffEndsTheUploadUnderWay()
    {
        {
            DesktopContextBuffer earlier;
            for (int i = 0; i < 60; ++i) {
                (void)TestAwait::awaitTask(earlier.push(
                    DesktopContextEvent({.clientEventId = QStringLiteral("ev-%1").arg(i),
                                         .capturedAt = Timestamp::now().toLocal(),
                                         .application = QStringLiteral("Editor"),
                                         .windowTitle = QStringLiteral("w%1").arg(i)})));
            }
        }
        const auto plugin = ScriptedDesktopContextPlugin::install();
        plugin->foreground = QVariantMap{{QStringLiteral("application"), QStringLiteral("Editor")},
                                         {QStringLiteral("windowTitle"), QStringLiteral("notes")}};
        DesktopContextServiceParts parts;
        parts.uploads.timers = m_timers.factory();
        parts.uploads.ensureValidToken = []() -> QCoro::Task<bool> { co_return true; };
        DesktopContextService service(parts);
        const FakeService::Reply accepted = FakeService::Reply::json(
            {{"data", {{"stored", 20}, {"captureEnabled", true}, {"retentionDays", 3}}}});
        m_env->service.on("POST", QStringLiteral("/desktop-context/events"),
                          [&service, &accepted](const FakeService::RecordedRequest&) {
                              service.disable();
                              return accepted;
                          });
        // The capture as capture turns on opens the buffer: 61 events start a flush.
        TestAwait::awaitTask(service.enable());
        QTRY_COMPARE(posts(), 1);
        QCOMPARE(service.status(), DesktopContextStatus::disabled);
        QTRY_COMPARE(m_env->service.openConnectionCount(), 0);
        QTRY_COMPARE(m_env->service.repliesUnderWay(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(posts(), 1);
        QVERIFY(!service.settings().has_value());
        QVERIFY(!fireUploads());

        // Turned on again, the 61 events go from the oldest, the aborted batch first: none went
        // while capture was off.
        m_env->service.on("POST", QStringLiteral("/desktop-context/events"), accepted);
        TestAwait::awaitTask(service.enable());
        QVERIFY(fireUploads());
        QTRY_COMPARE(posts(), 5);
        QTRY_VERIFY(service.settings().has_value());
        QStringList batches;
        for (const FakeService::RecordedRequest& request :
             m_env->service.requestsTo("POST", QStringLiteral("/desktop-context/events"))) {
            const nlohmann::ordered_json events = request.json().at("events");
            batches.append(QStringLiteral("%1 from %2")
                               .arg(events.size())
                               .arg(QString::fromStdString(
                                   events.at(0).at("clientEventId").get<std::string>())));
        }
        QCOMPARE(batches,
                 (QStringList{QStringLiteral("20 from ev-0"), QStringLiteral("20 from ev-0"),
                              QStringLiteral("20 from ev-20"), QStringLiteral("20 from ev-40"),
                              batches.constLast()}));
        QVERIFY(batches.constLast().startsWith(QStringLiteral("1 from ")));
        service.disable();
    }
};

KELD_TEST(TestDesktopContextServiceUploads);

#include "tst_desktop_context_service_uploads.moc"
