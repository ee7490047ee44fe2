#include "support/test_registry.h"

#include "services/tst_auth_service_env.h"

#include "services/engines/desktop_context_uploader.h"
#include "services/stores/desktop_context_buffer.h"
#include "services/stores/hive_bootstrap.h"
#include "support/await_task.h"
#include "support/scripted_desktop_context_timer.h"
#include "support/test_clock.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>

using AuthTest::AuthEnv;
using TestAwait::awaitTask;

namespace {

const QString kUploadPath = QStringLiteral("/desktop-context/events");

FakeService::Reply uploaderOk(int retentionDays = 7)
{
    return FakeService::Reply::json(
        {{"data", {{"stored", 1}, {"captureEnabled", true}, {"retentionDays", retentionDays}}}});
}

DesktopContextEvent uploaderEvent(int index, Timestamp capturedAt = Timestamp::now())
{
    return DesktopContextEvent({.clientEventId = QStringLiteral("ev-%1").arg(index),
                                .capturedAt = capturedAt.toLocal(),
                                .application = QStringLiteral("Editor"),
                                .windowTitle = QStringLiteral("w%1").arg(index)});
}

} // namespace

class TestDesktopContextUploader final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<AuthEnv>();
        m_env->putSecure(QStringLiteral("access_token"), QStringLiteral("tok-uploads"));
        m_env->putSecure(QStringLiteral("refresh_token"), QStringLiteral("ref-uploads"));
        m_env->putSecure(QStringLiteral("token_expires_at"),
                         QString::number(QDateTime::currentMSecsSinceEpoch() + 3600 * 1000));
        HiveBootstrap::resetForTesting();
        m_buffer = std::make_unique<DesktopContextBuffer>();
        m_timers.clear();
        m_tokenChecks = 0;
        DesktopContextUploader::Seams seams;
        seams.timers = m_timers.factory();
        seams.ensureValidToken = [this]() -> QCoro::Task<bool> {
            ++m_tokenChecks;
            // The HTTP client's own check: the stored token is valid for another hour.
            QCoro::Task<bool> check = DioClient::instance().ensureValidToken();
            co_return co_await std::move(check);
        };
        m_uploader = std::make_unique<DesktopContextUploader>(*m_buffer, std::move(seams));
        m_authLost = 0;
        m_echoes.clear();
        m_uploader->setOnAuthLost([this] { ++m_authLost; });
        m_uploader->setOnUploaded(
            [this](const IngestBatchResult& result) { m_echoes.append(result.retentionDays()); });
    }

    void cleanup()
    {
        m_uploader.reset();
        m_buffer.reset();
        HiveBootstrap::resetForTesting();
        m_env.reset();
    }

    // Twenty stored events start a flush of one batch at once; nineteen wait for the timer.
    // The body names the agent version and carries the events in order.
    void twentyWaitingFlushAtOnce()
    {
        m_env->service.on("POST", kUploadPath, uploaderOk());
        for (int i = 0; i < 19; ++i) {
            m_uploader->enqueue(uploaderEvent(i));
        }
        QTRY_COMPARE(m_buffer->length(), 19);
        QCOMPARE(posts().size(), 0);
        QVERIFY(!m_uploader->isFlushing());

        m_uploader->enqueue(uploaderEvent(19));
        QTRY_COMPARE(posts().size(), 1);
        QTRY_COMPARE(m_buffer->length(), 0);
        const nlohmann::ordered_json body = posts().first().json();
        QCOMPARE(QString::fromStdString(body.at("agentVersion").get<std::string>()),
                 QStringLiteral("unknown"));
        QCOMPARE(body.at("events").size(), std::size_t(20));
        QCOMPARE(body.at("events").at(19).at("windowTitle").get<std::string>(), "w19");
        QCOMPARE(body.begin().key(), "agentVersion");
        QCOMPARE(m_echoes, QList<qint64>{7});
        QTRY_VERIFY(!m_uploader->isFlushing());
    }

    // Failures in a row wait 5, 15, 45, 120, 300, then 900 s and 900 s again; a success starts
    // the schedule again at 5 s. The periodic flush runs every 60 s once started.
    void backsOffAndResets()
    {
        m_env->service.on("POST", kUploadPath,
                          QList<FakeService::Reply>{
                              FakeService::Reply::empty(500), FakeService::Reply::empty(500),
                              FakeService::Reply::empty(500), FakeService::Reply::empty(503),
                              FakeService::Reply::empty(500), FakeService::Reply::empty(500),
                              FakeService::Reply::empty(502), uploaderOk(),
                              FakeService::Reply::empty(500)});
        storeEvents(3);
        m_uploader->start();
        QCOMPARE(periodic().interval, std::chrono::milliseconds(60000));
        QVERIFY(periodic().repeating && periodic().active);

        QList<qint64> delays;
        awaitTask(m_uploader->flushNow());
        for (int failure = 0; failure < 7; ++failure) {
            QVERIFY(retry().active);
            QVERIFY(!retry().repeating);
            delays.append(retry().interval.count() / 1000);
            if (failure < 6) {
                retry().fire();
                QTRY_COMPARE(posts().size(), failure + 2);
                QTRY_VERIFY(!m_uploader->isFlushing());
            }
        }
        QCOMPARE(delays, (QList<qint64>{5, 15, 45, 120, 300, 900, 900}));
        QCOMPARE(m_buffer->length(), 3);

        retry().fire();
        QTRY_COMPARE(m_buffer->length(), 0);
        QTRY_VERIFY(!m_uploader->isFlushing());
        QVERIFY(!retry().active);

        storeEvents(1);
        periodic().fire();
        QTRY_COMPARE(posts().size(), 9);
        QTRY_VERIFY(retry().active);
        QCOMPARE(retry().interval, std::chrono::milliseconds(5000));

        m_uploader->stop();
        QVERIFY(!periodic().active && !retry().active);
    }

    // Replies that say "later" keep the batch and schedule a retry.
    void keepsTheBatchForLater_data()
    {
        QTest::addColumn<FakeService::Reply>("reply");
        QTest::newRow("server error") << FakeService::Reply::empty(500);
        QTest::newRow("rate limited") << FakeService::Reply::json({{"message", "slow down"}}, 429);
        QTest::newRow("request time-out") << FakeService::Reply::empty(408);
        QTest::newRow("no data object") << FakeService::Reply::json({{"ok", true}});
        QTest::newRow("data of the wrong shape")
            << FakeService::Reply::json({{"data", {{"captureEnabled", "yes"}}}});
        QTest::newRow("a list") << FakeService::Reply::json(nlohmann::ordered_json::array());
        QTest::newRow("connection dropped") << FakeService::Reply::dropped();
    }

    void keepsTheBatchForLater()
    {
        QFETCH(FakeService::Reply, reply);
        m_env->service.on("POST", kUploadPath, reply);
        storeEvents(4);
        awaitTask(m_uploader->flushNow());
        // The network layer may send again on a dropped connection by itself.
        QVERIFY(!posts().isEmpty());
        QCOMPARE(m_buffer->length(), 4);
        QVERIFY(retry().active);
        QCOMPARE(retry().interval, std::chrono::milliseconds(5000));
        QVERIFY(m_echoes.isEmpty());
    }

    // A refusal drops the batch and the flush goes on with the next one.
    void dropsARefusedBatch()
    {
        m_env->service.on(
            "POST", kUploadPath,
            QList<FakeService::Reply>{FakeService::Reply::json({{"message", "invalid"}}, 422),
                                      uploaderOk()});
        storeEvents(25);
        awaitTask(m_uploader->flushNow());
        QCOMPARE(postedSizes(), (QList<int>{20, 5}));
        QCOMPARE(m_buffer->length(), 0);
        QVERIFY(!retry().active);
        QVERIFY(m_env->capture.lines.join('\n').contains(
            "[DesktopContextUploader] dropping poison-pill batch (status=422, size=20)"));
    }

    // 413 halves the same oldest events down to one, drops that one event, and the rest go.
    void halvesATooLargeBatch()
    {
        const FakeService::Reply tooLarge = FakeService::Reply::empty(413);
        m_env->service.on("POST", kUploadPath,
                          QList<FakeService::Reply>{tooLarge, tooLarge, tooLarge, tooLarge,
                                                    tooLarge, uploaderOk()});
        storeEvents(20);
        awaitTask(m_uploader->flushNow());
        QCOMPARE(postedSizes(), (QList<int>{20, 10, 5, 2, 1, 19}));
        const QList<FakeService::RecordedRequest> sent = posts();
        QCOMPARE(sent.at(4).json().at("events").at(0).at("windowTitle").get<std::string>(), "w0");
        QCOMPARE(sent.at(5).json().at("events").at(0).at("windowTitle").get<std::string>(), "w1");
        QCOMPARE(m_buffer->length(), 0);
    }

    // A 401 that survives the token check and one more post stops uploading for good: the
    // service is told once, and neither the timer nor twenty waiting events flush again until
    // the state is cleared.
    void unauthorisedTwicePausesUploads()
    {
        m_env->service.on(
            "POST", kUploadPath,
            QList<FakeService::Reply>{
                FakeService::Reply::json({{"message", "insufficient permission"}}, 401),
                FakeService::Reply::empty(500), uploaderOk()});
        storeEvents(2);
        m_uploader->start();
        awaitTask(m_uploader->flushNow());
        QCOMPARE(posts().size(), 2);
        QCOMPARE(m_tokenChecks, 1);
        QCOMPARE(m_authLost, 1);
        QVERIFY(m_uploader->isPausedForAuthLost());
        QCOMPARE(m_buffer->length(), 2);
        QVERIFY(!retry().active);

        periodic().fire();
        for (int i = 0; i < 20; ++i) {
            m_uploader->enqueue(uploaderEvent(100 + i));
        }
        QTRY_COMPARE(m_buffer->length(), 22);
        awaitTask(m_uploader->flushNow());
        QCOMPARE(posts().size(), 2);

        m_uploader->clearAuthLost();
        awaitTask(m_uploader->flushNow());
        QCOMPARE(posts().size(), 4);
        QCOMPARE(m_buffer->length(), 0);
        QCOMPARE(m_authLost, 1);
    }

    // A 401 healed by the second post counts as a success.
    void unauthorisedOnceThenAccepted()
    {
        m_env->service.on(
            "POST", kUploadPath,
            QList<FakeService::Reply>{
                FakeService::Reply::json({{"message", "insufficient permission"}}, 401),
                uploaderOk()});
        storeEvents(3);
        awaitTask(m_uploader->flushNow());
        QCOMPARE(posts().size(), 2);
        QCOMPARE(m_buffer->length(), 0);
        QCOMPARE(m_authLost, 0);
        QCOMPARE(m_echoes, QList<qint64>{7});
    }

    // After a success, events captured before the echoed retention are purged; a retention
    // reaching past the earliest time purges nothing.
    void purgesByTheEchoedRetention_data()
    {
        QTest::addColumn<qint64>("retentionDays");
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("three days") << qint64(3) << QList<int>{20, 1};
        QTest::newRow("beyond the calendar")
            << qint64(4'000'000'000'000'000'000) << QList<int>{20, 2};
    }

    void purgesByTheEchoedRetention()
    {
        QFETCH(qint64, retentionDays);
        QFETCH(QList<int>, sizes);
        const TestClock clock(QDateTime::currentMSecsSinceEpoch() * 1000);
        m_env->service.on(
            "POST", kUploadPath,
            FakeService::Reply::json(
                {{"data", {{"captureEnabled", true}, {"retentionDays", retentionDays}}}}));
        storeEvents(20);
        const qint64 day = qint64(24) * 3600 * 1000000;
        const qint64 now = Timestamp::now().toMicrosSinceEpoch();
        (void)awaitTask(m_buffer->push(
            uploaderEvent(50, Timestamp::fromMicrosSinceEpoch(now - 4 * day, false))));
        (void)awaitTask(m_buffer->push(
            uploaderEvent(51, Timestamp::fromMicrosSinceEpoch(now - 2 * day, false))));
        awaitTask(m_uploader->flushNow());
        QCOMPARE(postedSizes(), sizes);
        QCOMPARE(posts().last().json().at("events").back().at("windowTitle").get<std::string>(),
                 "w51");
        QCOMPARE(m_buffer->length(), 0);
        QCOMPARE(m_echoes.first(), retentionDays);
    }

    // A disposed uploader never flushes again.
    void disposedNeverFlushes()
    {
        m_env->service.on("POST", kUploadPath, uploaderOk());
        m_uploader->start();
        m_uploader->dispose();
        QVERIFY(!periodic().active);
        for (int i = 0; i < 20; ++i) {
            m_uploader->enqueue(uploaderEvent(i));
        }
        QTRY_COMPARE(m_buffer->length(), 20);
        awaitTask(m_uploader->flushNow());
        QCOMPARE(posts().size(), 0);
    }

    // A stopped uploader sends nothing, whether twenty events wait, a flush is asked for or a
    // retry was due, and goes on with the waiting events once started again.
    void stoppedSendsNothingUntilStarted()
    {
        m_env->service.on("POST", kUploadPath,
                          QList<FakeService::Reply>{FakeService::Reply::empty(500), uploaderOk()});
        storeEvents(2);
        m_uploader->start();
        awaitTask(m_uploader->flushNow());
        QCOMPARE(posts().size(), 1);
        QVERIFY(retry().active);
        const auto retryDue = retry().interval;
        m_uploader->stop();
        QVERIFY(!retry().active && !periodic().active);
        for (int i = 0; i < 20; ++i) {
            m_uploader->enqueue(uploaderEvent(100 + i));
        }
        QTRY_COMPARE(m_buffer->length(), 22);
        awaitTask(m_uploader->flushNow());
        QTRY_VERIFY(!m_uploader->isFlushing());
        QCOMPARE(posts().size(), 1);
        QCOMPARE(retryDue, std::chrono::milliseconds(5000));

        m_uploader->start();
        awaitTask(m_uploader->flushNow());
        QCOMPARE(postedSizes(), (QList<int>{2, 20, 2}));
        QCOMPARE(m_buffer->length(), 0);
    }

private:
    void storeEvents(int count)
    {
        for (int i = 0; i < count; ++i) {
            (void)awaitTask(m_buffer->push(uploaderEvent(i)));
        }
    }

    [[nodiscard]] QList<FakeService::RecordedRequest> posts() const
    {
        return m_env->service.requestsTo("POST", kUploadPath);
    }

    [[nodiscard]] QList<int> postedSizes() const
    {
        QList<int> sizes;
        for (const FakeService::RecordedRequest& request : posts()) {
            sizes.append(int(request.json().at("events").size()));
        }
        return sizes;
    }

    ScriptedDesktopContextTimer& periodic() { return m_timers.at(0); }
    ScriptedDesktopContextTimer& retry() { return m_timers.at(1); }

    std::unique_ptr<AuthEnv> m_env;
    std::unique_ptr<DesktopContextBuffer> m_buffer;
    std::unique_ptr<DesktopContextUploader> m_uploader;
    ScriptedDesktopContextTimers m_timers;
    int m_tokenChecks = 0;
    int m_authLost = 0;
    QList<qint64> m_echoes;
};

KELD_TEST(TestDesktopContextUploader);
#include "tst_desktop_context_uploader.moc"
