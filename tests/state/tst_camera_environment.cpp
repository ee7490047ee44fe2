#include "support/await_task.h"
#include "support/test_registry.h"

#include "clock_lease_timers.h"
#include "controller_close_check.h"
#include "services/tst_dio_client_support.h"

#include "config/demo_camera_feeds.h"
#include "data/demo_camera_source.h"
#include "services/rest/office/camera_metrics_service.h"
#include "state/office/camera_environment_controller.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

using CameraJson = nlohmann::ordered_json;

FakeService::Reply cameraReading(const char* status, CameraJson metrics = CameraJson::object())
{
    return FakeService::Reply::json({{"camera_id", "x"},
                                     {"status", status},
                                     {"last_updated", "2024-01-01T00:00:00Z"},
                                     {"metrics", std::move(metrics)}});
}

struct CameraRig {
    std::shared_ptr<ClockLeaseTimers> timers = std::make_shared<ClockLeaseTimers>();
    std::optional<QString> persona = u"dashboard.poultry"_s;
    // Fetches started: counted as they start, so an absent one needs no wait.
    std::shared_ptr<int> fetches = std::make_shared<int>(0);

    std::unique_ptr<CameraEnvironmentController> make(std::optional<QString> cameraId = {})
    {
        CameraEnvironmentController::Inputs inputs;
        inputs.personaLayoutId = [this] { return persona; };
        inputs.feedsFor = [](const std::optional<QString>& layout) {
            return DemoCameraSource(layout).feeds();
        };
        inputs.fetch = [fetches = fetches](QString key, QPointer<QObject> owner) {
            ++*fetches;
            return CameraMetricsService::fetch(std::move(key), std::move(owner), 300);
        };
        inputs.timers = timers;
        inputs.cameraId = std::move(cameraId);
        return std::make_unique<CameraEnvironmentController>(std::move(inputs));
    }
};

} // namespace

class TestCameraEnvironment final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        setDemoMediaHostOverride(m_fixture.fake().baseUrl());
    }
    void cleanup()
    {
        setDemoMediaHostOverride(std::nullopt);
        m_fixture.tearDown();
    }

    // The catalogue: six poultry sheds across two sites, one floor for the café and the mall,
    // none for another layout.
    void catalogue_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("feeds");
        QTest::newRow("poultry") << u"dashboard.poultry"_s << 6;
        QTest::newRow("restaurant") << u"dashboard.restaurant"_s << 1;
        QTest::newRow("retail") << u"dashboard.retail"_s << 1;
        QTest::newRow("another") << u"dashboard.campaign"_s << 0;
    }
    void catalogue()
    {
        QFETCH(QString, layout);
        QFETCH(int, feeds);
        const DemoCameraSource source(layout);
        QCOMPARE(source.feedCount(), feeds);
        QCOMPARE(source.hasFeeds(), feeds > 0);
        QVERIFY(!DemoCameraSource(std::nullopt).hasFeeds());
        if (layout == u"dashboard.poultry"_s) {
            const CameraFeed& storage = source.feeds().last();
            QCOMPARE(storage.metrics.at(1).value, u"—"_s);
            QCOMPARE(storage.metrics.at(1).tone, CameraTone::neutral);
            const CameraFeed& shedD = source.feeds().at(3);
            QCOMPARE(shedD.metrics.at(1).tone, CameraTone::critical);
            QCOMPARE(shedD.metrics.at(2).tone, CameraTone::critical);
            QCOMPARE(shedD.embedUrl, m_fixture.fake().baseUrl() + u"/demo_feed/demo2"_s);
        }
    }

    // The reading: every failure is none; figures truncate; non-numbers read 0 or are skipped.
    void reading_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("read");
        QTest::addColumn<int>("humans");
        QTest::addColumn<int>("zones");
        QTest::newRow("a reading") << 200
                                   << QByteArray(R"({"status":"running","metrics":{"total_humans":)"
                                                 R"(7.9,"alert_count":"3"},"zone_occupancy":)"
                                                 R"({"Entry Zone":2,"Bar":"x"}})")
                                   << true << 7 << 1;
        QTest::newRow("no status, no metrics") << 200 << QByteArray("{}") << true << 0 << 0;
        QTest::newRow("a 500") << 500 << QByteArray("{}") << false << 0 << 0;
        QTest::newRow("bad JSON") << 200 << QByteArray("{\"status\":") << false << 0 << 0;
        QTest::newRow("a list") << 200 << QByteArray("[]") << false << 0 << 0;
        QTest::newRow("metrics as a list")
            << 200 << QByteArray(R"({"metrics":[]})") << false << 0 << 0;
    }
    void reading()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, read);
        QFETCH(int, humans);
        QFETCH(int, zones);
        m_fixture.fake().on("GET", u"/api/metrics"_s,
                            FakeService::Reply::bytes(body, status, "application/json"));
        const auto reading = TestAwait::awaitTask(CameraMetricsService::fetch(u"CAM_03"_s));
        QCOMPARE(reading.has_value(), read);
        if (reading) {
            QCOMPARE(reading->totalHumans, humans);
            QCOMPARE(reading->alertCount, 0);
            QCOMPARE(reading->zoneOccupancy.size(), zones);
            QCOMPARE(reading->isRunning(), body.contains("running"));
        }
        const auto sent = m_fixture.fake().requestsTo("GET", u"/api/metrics"_s);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().query.queryItemValue(u"camera"_s), u"CAM_03"_s);
        QVERIFY(!sent.first().hasHeader("Authorization"));
    }

    // No answer within the time-out reads as no reading.
    void silenceIsNoReading()
    {
        m_fixture.fake().on("GET", u"/api/metrics"_s, FakeService::Reply::hanging());
        const auto reading =
            TestAwait::awaitTask(CameraMetricsService::fetch(u"CAM_01"_s, {}, 150));
        QVERIFY(!reading);
    }

    // "/cameras/site-2-shed-d" polls "CAM_02": 9 times in the first 16 s while it never runs,
    // then once every 5 s; a 500 reads "Camera offline".
    void pollNeverRunning()
    {
        m_fixture.fake().on("GET", u"/api/metrics"_s, FakeService::Reply::empty(500));
        CameraRig rig;
        auto cameras = rig.make(u"site-2-shed-d"_s);
        cameras->start();
        QCOMPARE(cameras->selectedFeed()->label, u"Shed D"_s);
        for (int second = 2; second <= 16; second += 2) {
            QTRY_COMPARE(m_fixture.fake().count("GET", u"/api/metrics"_s), second / 2);
            rig.timers->advance(m_fixture.clock(), std::chrono::seconds(2));
        }
        QTRY_COMPARE(m_fixture.fake().count("GET", u"/api/metrics"_s), 9);
        QCOMPARE(m_fixture.fake()
                     .requestsTo("GET", u"/api/metrics"_s)
                     .first()
                     .query.queryItemValue(u"camera"_s),
                 u"CAM_02"_s);
        QTRY_COMPARE(cameras->status(), CameraEnvironmentController::Status::offline);
        QCOMPARE(*rig.fetches, 9);
        rig.timers->advance(m_fixture.clock(), std::chrono::seconds(4));
        QCOMPARE(*rig.fetches, 9);
        rig.timers->advance(m_fixture.clock(), std::chrono::seconds(1));
        QCOMPARE(*rig.fetches, 10);
        rig.timers->advance(m_fixture.clock(), std::chrono::seconds(10));
        QCOMPARE(*rig.fetches, 12);
        QTRY_COMPARE(m_fixture.fake().count("GET", u"/api/metrics"_s), 12);
        QCOMPARE(rig.timers->running(), 1);

        // Closed: the timer stops and nothing more is asked.
        cameras.reset();
        QCOMPARE(rig.timers->running(), 0);
        rig.timers->advance(m_fixture.clock(), std::chrono::seconds(20));
        QCOMPARE(*rig.fetches, 12);
    }

    // Running at the first tick: every 5 s from there on; the figures and the age go live.
    void pollRunning()
    {
        m_fixture.fake().on("GET", u"/api/metrics"_s,
                            cameraReading("running", {{"total_humans", 5}, {"alert_count", 1}}));
        // 75 s after the reading's time.
        m_fixture.clock().setSeconds(1704067200 + 75);
        CameraRig rig;
        auto cameras = rig.make();
        cameras->start();
        QTRY_COMPARE(cameras->status(), CameraEnvironmentController::Status::live);
        const CameraFeed feed = *cameras->selectedFeed();
        QCOMPARE(feed.id, u"site-1-shed-a"_s);
        QVERIFY(cameras->caption(feed).endsWith(u" · live · 1m ago"_s));
        const QList<CameraMetric> metrics = cameras->metricsFor(feed);
        QCOMPARE(metrics.at(0).value, u"5"_s);
        // Mortality has no live figure and keeps its own value.
        QCOMPARE(metrics.at(1).value, feed.metrics.at(1).value);
        QCOMPARE(metrics.at(2).value, u"1"_s);
        rig.timers->advance(m_fixture.clock(), std::chrono::seconds(2));
        QCOMPARE(*rig.fetches, 2);
        rig.timers->advance(m_fixture.clock(), std::chrono::seconds(4));
        QCOMPARE(*rig.fetches, 2);
        rig.timers->advance(m_fixture.clock(), std::chrono::seconds(1));
        QCOMPARE(*rig.fetches, 3);
        QTRY_COMPARE(m_fixture.fake().count("GET", u"/api/metrics"_s), 3);
    }

    void ages_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("slightly ahead") << qint64(-3) << u"0s ago"_s;
        QTest::newRow("seconds") << qint64(59) << u"59s ago"_s;
        QTest::newRow("75 s") << qint64(75) << u"1m ago"_s;
        QTest::newRow("2 h 5 m") << qint64(7500) << u"2h ago"_s;
    }
    void ages()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(CameraEnvironmentController::ago(seconds), text);
    }

    // After a selection the old camera's reply is dropped; the same selection changes nothing;
    // a workspace of the same persona reloads nothing.
    void selectionDropsTheOldReply()
    {
        m_fixture.fake().on("GET", u"/api/metrics"_s, [](const FakeService::RecordedRequest& r) {
            if (r.query.queryItemValue(u"camera"_s) == u"CAM_01"_s) {
                return cameraReading("running").withDelay(std::chrono::milliseconds(300));
            }
            return cameraReading("idle");
        });
        CameraRig rig;
        auto cameras = rig.make();
        cameras->start();
        QTRY_COMPARE(m_fixture.fake().count("GET", u"/api/metrics"_s), 1);
        cameras->select(u"site-2-shed-d"_s);
        QCOMPARE(cameras->status(), CameraEnvironmentController::Status::connecting);
        QTRY_COMPARE(cameras->status(), CameraEnvironmentController::Status::idle);
        // The first camera's running reading arrives after the selection and is dropped.
        QTRY_COMPARE(m_fixture.fake().repliesUnderWay(), 0);
        TestAwait::awaitTask(CameraMetricsService::fetch(u"CAM_04"_s));
        QCOMPARE(cameras->status(), CameraEnvironmentController::Status::idle);

        const int sent = *rig.fetches;
        cameras->select(u"site-2-shed-d"_s);
        cameras->workspaceChanged();
        QCOMPARE(cameras->status(), CameraEnvironmentController::Status::idle);
        QCOMPARE(*rig.fetches, sent);

        // Another persona loads its own feeds.
        rig.persona = u"dashboard.campaign"_s;
        cameras->workspaceChanged();
        QVERIFY(cameras->feeds().isEmpty());
        QVERIFY(!cameras->isPolling());
        QCOMPARE(rig.timers->running(), 0);
    }

    // A new route camera id selects that feed and restarts the poll.
    void routeCameraIdRestarts()
    {
        m_fixture.fake().on("GET", u"/api/metrics"_s, cameraReading("idle"));
        CameraRig rig;
        auto cameras = rig.make(u"site-1-shed-b"_s);
        cameras->start();
        QTRY_COMPARE(m_fixture.fake().count("GET", u"/api/metrics"_s), 1);
        cameras->setRouteCameraId(u"site-2-shed-e"_s);
        QCOMPARE(*cameras->selectedId(), u"site-2-shed-e"_s);
        QTRY_COMPARE(m_fixture.fake().count("GET", u"/api/metrics"_s), 2);
        QCOMPARE(m_fixture.fake()
                     .requestsTo("GET", u"/api/metrics"_s)
                     .last()
                     .query.queryItemValue(u"camera"_s),
                 u"CAM_02"_s);
        QCOMPARE(cameras->subtitle(), u"6 cameras across 4 areas"_s);
    }

    // Closing the page while a reading is on its way aborts it and changes nothing after.
    void closedMidFetch()
    {
        CameraRig rig;
        ControllerCloseCheck::closesMidRequest<CameraEnvironmentController>(
            m_fixture.fake(), "GET", u"/api/metrics"_s, rig.make(),
            [](CameraEnvironmentController& cameras) { cameras.start(); });
        QCOMPARE(rig.timers->running(), 0);
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestCameraEnvironment);
#include "tst_camera_environment.moc"
