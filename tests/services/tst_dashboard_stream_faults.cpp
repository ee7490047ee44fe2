#include "support/await_task.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "client_waits.h"
#include "tst_dio_client_support.h"

#include "state/dashboard/widget_orchestrator.h"

#include <QElapsedTimer>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using namespace std::chrono_literals;
using namespace DioTestSupport;
using Reply = FakeService::Reply;
using Cut = FakeService::Cut;
using Json = nlohmann::ordered_json;

namespace {

const QString kStream = QStringLiteral("/dashboard/stream");
constexpr int kModules = 4;

QString moduleId(int i)
{
    return QStringLiteral("module-%1").arg(i);
}

QByteArray updateEvent(int i)
{
    const Json update{{"module", moduleId(i).toStdString()},
                      {"shapeId", "shape-" + std::to_string(i)},
                      {"hash", "h" + std::to_string(i)},
                      {"data", {{"title", "Caf\xC3\xA9 " + std::to_string(i)}, {"count", i}}},
                      {"computedAt", "2024-01-01T00:00:00Z"}};
    return "event: module-update\ndata: " + QByteArray::fromStdString(update.dump()) + "\n\n";
}

QList<QByteArray> events()
{
    QList<QByteArray> out;
    for (int i = 0; i < kModules; ++i) {
        out.append(updateEvent(i));
    }
    out.append("event: complete\ndata: {}\n\n");
    return out;
}

QByteArray body()
{
    QByteArray all;
    for (const auto& event : events()) {
        all += event;
    }
    return all;
}

QList<qsizetype> eventEnds()
{
    QList<qsizetype> ends;
    qsizetype at = 0;
    for (const auto& event : events()) {
        at += event.size();
        ends.append(at);
    }
    return ends;
}

Reply streamed()
{
    QList<FakeService::Chunk> chunks;
    for (const auto& event : events()) {
        chunks.append({event});
    }
    return Reply::stream(chunks, 200, "text/event-stream");
}

} // namespace

// The dashboard's event stream against a service that breaks off, resets, falls silent or
// trickles: the fetch always ends, and the modules it applies are whole and each one once.
class TestDashboardStreamFaults final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m.setUp();
        QVERIFY(m.ok());
        m.storeTokens(QStringLiteral("tok-dash-access"), QStringLiteral("tok-dash-refresh"),
                      3600'000);
        m_orchestrator = std::make_unique<WidgetOrchestrator>();
    }

    void cleanup()
    {
        m_orchestrator.reset();
        m.tearDown();
    }

    void aCutBodyAppliesOnlyWholeModules_data()
    {
        QTest::addColumn<qsizetype>("cut");
        QTest::addColumn<Cut>("how");
        QTest::addColumn<bool>("chunked");
        QList<qsizetype> points{0};
        for (const qsizetype end : eventEnds()) {
            points << end - 1 << end << end + 1;
        }
        for (const qsizetype point : points) {
            for (const bool chunked : {false, true}) {
                const char* framing = chunked ? "streamed" : "plain";
                QTest::addRow("%s, closed after %lld", framing, qlonglong(point))
                    << point << Cut::afterBytes << chunked;
                QTest::addRow("%s, reset after %lld", framing, qlonglong(point))
                    << point << Cut::reset << chunked;
            }
        }
    }

    void aCutBodyAppliesOnlyWholeModules()
    {
        QFETCH(qsizetype, cut);
        QFETCH(Cut, how);
        QFETCH(bool, chunked);
        Reply reply = chunked ? streamed() : Reply::bytes(body(), 200, "text/event-stream");
        m.fake().on("GET", kStream, reply.withCutAfter(cut, how));
        std::ignore = TestAwait::awaitTask(m_orchestrator->getAllWidgets());
        QTRY_VERIFY_WITH_TIMEOUT(!m_orchestrator->isStreaming(), 5000);

        QStringList applied;
        for (int i = 0; i < kModules; ++i) {
            const auto shape = m_orchestrator->getShapeIdForModule(moduleId(i));
            if (shape) {
                QCOMPARE(*shape, QStringLiteral("shape-%1").arg(i));
                applied.append(moduleId(i));
            }
        }
        const bool whole = cut >= body().size();
        if (!chunked && !whole) {
            // A body shorter than it said is a failed fetch; the stream is read as it arrives,
            // so the whole modules before the cut are kept (checked below).
            QVERIFY(m_orchestrator->lastFetchError().has_value());
        }
        // Applied modules are a run from the first: a module whose event was cut is never
        // applied with part of its data, and no later module jumps ahead of it.
        for (int i = 0; i < applied.size(); ++i) {
            QCOMPARE(applied.at(i), moduleId(i));
        }
        if (!m_orchestrator->lastFetchError()) {
            const auto ends = eventEnds();
            int complete = 0;
            // The data line ends two bytes before the event: the last event needs no blank line.
            while (complete < kModules && ends.at(complete) - 1 <= cut) {
                ++complete;
            }
            QCOMPARE(applied.size(), complete);
        }
    }

    void aResetBeforeTheClientReadsIsAFailedFetch_data()
    {
        QTest::addColumn<int>("sentWithTheReset");
        QTest::newRow("nothing more, then the reset") << 0;
        QTest::newRow("one module, then the reset") << 1;
        QTest::newRow("every other module, then the reset") << kModules - 1;
    }

    void aResetBeforeTheClientReadsIsAFailedFetch()
    {
        // The head and the first module are read; then more whole modules are written and the
        // connection is reset in the same turn, before the client can read them. Such bytes may
        // be read or lost with the reset, but the body always ends short of its length.
        QFETCH(int, sentWithTheReset);
        const QByteArray all = body();
        const auto ends = eventEnds();
        m.fake().on(
            "GET", kStream,
            Reply::bytes(all, 200, "text/event-stream").withCutAfter(ends.at(0), Cut::hang));
        std::ignore = TestAwait::awaitTask(m_orchestrator->getAllWidgets());
        QTRY_VERIFY_WITH_TIMEOUT(m_orchestrator->getShapeIdForModule(moduleId(0)).has_value(),
                                 5000);
        m.fake().resetHanging(all.mid(ends.at(0), ends.at(sentWithTheReset) - ends.at(0)));
        QTRY_VERIFY_WITH_TIMEOUT(!m_orchestrator->isStreaming(), 5000);

        QVERIFY(m_orchestrator->lastFetchError().has_value());
        // The module read before the reset is kept; of those sent with it, a run from the first
        // may be applied, each one whole, and none that was never sent.
        int applied = 0;
        while (applied < kModules && m_orchestrator->getShapeIdForModule(moduleId(applied))) {
            QCOMPARE(m_orchestrator->getShapeIdForModule(moduleId(applied)),
                     std::optional(QStringLiteral("shape-%1").arg(applied)));
            ++applied;
        }
        QVERIFY2(applied >= 1 && applied <= 1 + sentWithTheReset,
                 qPrintable(QString::number(applied)));
        for (int i = applied; i < kModules; ++i) {
            QCOMPARE(m_orchestrator->getShapeIdForModule(moduleId(i)), std::nullopt);
        }
    }

    void aSlowLineAppliesEveryModule()
    {
        m.fake().on("GET", kStream, streamed().withTrickle(1024));
        std::ignore = TestAwait::awaitTask(m_orchestrator->getAllWidgets());
        QTRY_VERIFY_WITH_TIMEOUT(!m_orchestrator->isStreaming(), 10000);
        QVERIFY(!m_orchestrator->lastFetchError());
        for (int i = 0; i < kModules; ++i) {
            QCOMPARE(m_orchestrator->getShapeIdForModule(moduleId(i)),
                     std::optional(QStringLiteral("shape-%1").arg(i)));
        }
    }

    void aModuleNestedPastTheLimitIsSkippedNotACrash()
    {
        // Copying a value nested this deep would recurse once a level and run out of stack.
        const QByteArray deep = QByteArray(200000, '[') + QByteArray(200000, ']');
        const QByteArray hostile =
            "event: module-update\ndata: {\"module\":\"deep\",\"data\":{\"x\":" + deep + "}}\n\n";
        m.fake().on("GET", kStream,
                    Reply::bytes(hostile + updateEvent(0), 200, "text/event-stream"));
        std::ignore = TestAwait::awaitTask(m_orchestrator->getAllWidgets());
        QTRY_VERIFY_WITH_TIMEOUT(!m_orchestrator->isStreaming(), 5000);
        QCOMPARE(m_orchestrator->getShapeIdForModule(QStringLiteral("deep")), std::nullopt);
        // The modules after it still apply.
        QCOMPARE(m_orchestrator->getShapeIdForModule(moduleId(0)),
                 std::optional(QStringLiteral("shape-0")));
    }

    void aSilentStreamNeverHoldsUpTheDashboard_data()
    {
        QTest::addColumn<bool>("afterOneModule");
        QTest::newRow("silent before the head") << false;
        QTest::newRow("silent after one module") << true;
    }

    void aSilentStreamNeverHoldsUpTheDashboard()
    {
        QFETCH(bool, afterOneModule);
        m.fake().on("GET", kStream,
                    afterOneModule ? streamed().withCutAfter(eventEnds().at(0), Cut::hang)
                                   : Reply::hanging());
        QElapsedTimer clock;
        clock.start();
        std::ignore = TestAwait::awaitTask(m_orchestrator->getAllWidgets());
        // The cards come from what is held; the fetch goes on in the background.
        std::ignore = TestAwait::awaitTask(m_orchestrator->getAllWidgets());
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QTRY_COMPARE_WITH_TIMEOUT(m.fake().count("GET", kStream), 1, 3000);
        QVERIFY(m_orchestrator->isStreaming());
        // The second call joined the running fetch instead of starting another one.
        QVERIFY(ClientWaits::roundTrip(m.fake(), ClientWaits::OtherReplies::leaveRunning));
        QCOMPARE(m.fake().count("GET", kStream), 1);
        // Leaving the dashboard while the stream is silent ends nothing badly: its reply ends.
        m_orchestrator.reset();
        m.fake().close();
        QVERIFY(ClientWaits::settleClient());
    }

private:
    Fixture m;
    std::unique_ptr<WidgetOrchestrator> m_orchestrator;
};

KELD_TEST(TestDashboardStreamFaults);

#include "tst_dashboard_stream_faults.moc"
