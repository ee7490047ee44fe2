#include "support/loopback_service_host.h"
#include "support/test_clock.h"
#include "support/test_registry.h"

#include "services/net/dio_client.h"
#include "services/rest/onboarding/onboarding_walker_api.h"
#include "state/onboarding/ingestion_poll_controller.h"
#include "state/onboarding/onboarding_scheduler.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/onboarding/ingestion_progress_strip.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Timers that run only when the test says so; each run moves the test clock by its delay.
class SteppedScheduler final : public OnboardingScheduler {
public:
    struct Entry {
        Handle handle;
        std::chrono::milliseconds delay;
        QPointer<QObject> context;
        std::function<void()> callback;
    };

    explicit SteppedScheduler(TestClock& clock)
        : m_clock(clock)
    {
    }

    Handle schedule(std::chrono::milliseconds delay, QObject* context,
                    std::function<void()> callback) override
    {
        m_pending.append({++m_next, delay, context, std::move(callback)});
        return m_next;
    }

    void cancel(Handle handle) override
    {
        m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                       [handle](const Entry& e) { return e.handle == handle; }),
                        m_pending.end());
    }

    [[nodiscard]] QList<qint64> delays() const
    {
        QList<qint64> out;
        for (const Entry& entry : m_pending) {
            out.append(entry.delay.count());
        }
        return out;
    }

    // Runs the earliest pending timer, moving the clock by its delay.
    void runNext()
    {
        QVERIFY(!m_pending.isEmpty());
        const auto first =
            std::min_element(m_pending.begin(), m_pending.end(),
                             [](const Entry& a, const Entry& b) { return a.delay < b.delay; });
        Entry entry = *first;
        m_pending.erase(first);
        m_clock.advance(entry.delay);
        if (entry.context) {
            entry.callback();
        }
    }

private:
    TestClock& m_clock;
    Handle m_next = 0;
    QList<Entry> m_pending;
};

FakeService::Reply ingestionReply(const char* states)
{
    return FakeService::Reply::bytes(QByteArray(states).replace('\'', '"'), 200,
                                     "application/json");
}

} // namespace

class TestIngestionStrip final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pollsEveryFourSecondsThenFades()
    {
        LoopbackServiceHost host;
        TestClock clock;
        SteppedScheduler scheduler(clock);
        host.fake.on("GET", "/onboarding/ingestion-status",
                     QList<FakeService::Reply>{
                         ingestionReply("{'connectors':[{'connector':'gmail','state':'queued'},"
                                        "{'connector':'x','state':'done','label':''}]}"),
                         ingestionReply("{'connectors':[{'connector':'gmail','state':"
                                        "'learning','label':'Gmail'}]}"),
                         ingestionReply("{'connectors':[{'connector':'gmail','state':'done',"
                                        "'label':'Gmail'}]}")});
        IngestionProgressStrip strip(new IngestionPollController(
            std::make_shared<const OnboardingWalkerApi>(DioClient::instance()), &scheduler));
        strip.resize(420, 200);
        strip.show();
        IngestionPollController* controller = strip.controller();
        QTRY_COMPARE(controller->statuses().size(), 2);
        QVERIFY(!strip.isHidden());
        QVERIFY(strip.findChild<QWidget*>(QStringLiteral("ingestion-spinner")));
        // An empty label shows the connector id.
        QStringList labels;
        for (auto* label :
             strip.findChildren<StyledTextLabel*>(QStringLiteral("ingestion-label"))) {
            labels.append(label->text());
        }
        QCOMPARE(labels, (QStringList{"gmail", "x"}));
        QCOMPARE(scheduler.delays(), QList<qint64>{4000});

        scheduler.runNext();
        QTRY_COMPARE(host.fake.count("GET", "/onboarding/ingestion-status"), 2);
        QTRY_COMPARE(scheduler.delays(), QList<qint64>{4000});
        scheduler.runNext();
        QTRY_VERIFY(controller->isSettled());
        const qint64 settledAt = *controller->settledAtMillis();
        QCOMPARE(scheduler.delays(), QList<qint64>{10000});
        QVERIFY(strip.findChild<QWidget*>(QStringLiteral("ingestion-check")));
        QVERIFY(!strip.findChild<QWidget*>(QStringLiteral("ingestion-spinner")));

        QSignalSpy fading(controller, &IngestionPollController::fadeStarted);
        scheduler.runNext();
        QCOMPARE(fading.size(), 1);
        QVERIFY(!strip.isHidden());
        scheduler.runNext();
        QVERIFY(controller->isFaded());
        QVERIFY(strip.isHidden());
        QCOMPARE(clock.nowMicros() / 1000 - settledAt, 10600);
        QVERIFY(scheduler.delays().isEmpty());
        QCOMPARE(host.fake.count("GET", "/onboarding/ingestion-status"), 3);
    }

    void nothingToShowStopsPolling_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty list") << 200 << QByteArray("{\"connectors\":[]}");
        QTest::newRow("missing key") << 200 << QByteArray("{}");
        QTest::newRow("service error") << 500 << QByteArray("{}");
    }

    void nothingToShowStopsPolling()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        LoopbackServiceHost host;
        TestClock clock;
        SteppedScheduler scheduler(clock);
        host.fake.on("GET", "/onboarding/ingestion-status",
                     FakeService::Reply::bytes(body, status, "application/json"));
        IngestionProgressStrip strip(new IngestionPollController(
            std::make_shared<const OnboardingWalkerApi>(DioClient::instance()), &scheduler));
        // The controller says when it has handled the answer of its poll.
        QSignalSpy polled(strip.controller(), &IngestionPollController::changed);
        strip.show();
        QTRY_COMPARE(host.fake.count("GET", "/onboarding/ingestion-status"), 1);
        QTRY_COMPARE(polled.count(), 1);
        QVERIFY(strip.isHidden());
        QVERIFY(scheduler.delays().isEmpty());
    }

    void notStartedCountsAsSettled()
    {
        LoopbackServiceHost host;
        TestClock clock;
        SteppedScheduler scheduler(clock);
        host.fake.on("GET", "/onboarding/ingestion-status",
                     ingestionReply("{'connectors':[{'connector':'slack'}]}"));
        IngestionProgressStrip strip(new IngestionPollController(
            std::make_shared<const OnboardingWalkerApi>(DioClient::instance()), &scheduler));
        strip.show();
        QTRY_VERIFY(strip.controller()->isSettled());
        QCOMPARE(scheduler.delays(), QList<qint64>{10000});
        QVERIFY(!strip.findChild<QWidget*>(QStringLiteral("ingestion-check")));
        QVERIFY(!strip.findChild<QWidget*>(QStringLiteral("ingestion-spinner")));
    }
};

KELD_TEST(TestIngestionStrip);
#include "tst_ingestion_strip.moc"
