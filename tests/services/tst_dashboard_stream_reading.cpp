#include "support/await_task.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "tst_dio_client_support.h"

#include "state/dashboard/widget_orchestrator.h"
#include "utils/sse_reader.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using namespace DioTestSupport;
using Reply = FakeService::Reply;

namespace {

const QString kDashboardReadingStream = QStringLiteral("/dashboard/stream");

QByteArray moduleUpdate(const QByteArray& module, const QByteArray& title = "Plan")
{
    return "{\"module\":\"" + module + "\",\"shapeId\":\"shape-" + module +
           "\",\"hash\":\"h\",\"computedAt\":\"2024-01-01T00:00:00Z\",\"data\":{\"title\":\"" +
           title + "\"}}";
}

} // namespace

// The dashboard reads its stream through the one event-stream reader, by that reader's rules,
// and a line past the reader's cap ends the fetch as a failed one after the modules before it.
class TestDashboardStreamReading final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m.setUp();
        QVERIFY(m.ok());
        m.storeTokens(QStringLiteral("tok-read-access"), QStringLiteral("tok-read-refresh"),
                      3600'000);
        m_orchestrator = std::make_unique<WidgetOrchestrator>();
    }

    void cleanup()
    {
        m_orchestrator.reset();
        m.tearDown();
    }

    void theStreamIsReadByTheReadersRules_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("applied");
        const QByteArray a = moduleUpdate("a");
        const QByteArray b = moduleUpdate("b");
        QTest::newRow("lone carriage returns end lines")
            << "event: module-update\rdata: " + a + "\r\revent: module-update\rdata: " + b + "\r\r"
            << QStringList{"a", "b"};
        QTest::newRow("names and values trimmed at both ends")
            << "event: module-update \t\ndata: " + a + " \n\n"
            << QStringList{"a"};
        QTest::newRow("malformed UTF-8 in the data is tolerated")
            << "event: module-update\ndata: " + moduleUpdate("a", "caf\xFF") + "\n\n"
            << QStringList{"a"};
        QTest::newRow("an event without a name is not one")
            << "data: " + a + "\n\nevent: module-update\ndata: " + b + "\n\n"
            << QStringList{"b"};
        QTest::newRow("indented and capitalised fields are ignored")
            << "Event: module-update\ndata: " + a + "\n\nevent: module-update\n data: " + a +
                   "\ndata: " + b + "\n\n"
            << QStringList{"b"};
        QTest::newRow("reading stops at complete")
            << "event: module-update\ndata: " + a + "\n\nevent: complete\ndata: {}\n\n" +
                   "event: module-update\ndata: " + b + "\n\n"
            << QStringList{"a"};
    }

    void theStreamIsReadByTheReadersRules()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, applied);
        m.fake().on("GET", kDashboardReadingStream, Reply::bytes(body, 200, "text/event-stream"));
        std::ignore = TestAwait::awaitTask(m_orchestrator->getAllWidgets());
        QTRY_VERIFY_WITH_TIMEOUT(!m_orchestrator->isStreaming(), 5000);
        QCOMPARE(m_orchestrator->lastFetchError(), std::nullopt);
        QStringList seen;
        for (const QString& module : {QStringLiteral("a"), QStringLiteral("b")}) {
            if (m_orchestrator->getShapeIdForModule(module) == QStringLiteral("shape-") + module) {
                seen.append(module);
            }
        }
        QCOMPARE(seen, applied);
    }

    void aLinePastTheCapFailsTheFetchAfterTheModulesBeforeIt()
    {
        const QByteArray body =
            "event: module-update\ndata: " + moduleUpdate("a") +
            "\n\nevent: module-update\ndata: " + QByteArray(SseReader::kMaxLength + 1, 'x') +
            "\n\nevent: module-update\ndata: " + moduleUpdate("b") + "\n\n";
        m.fake().on("GET", kDashboardReadingStream, Reply::bytes(body, 200, "text/event-stream"));
        std::ignore = TestAwait::awaitTask(m_orchestrator->getAllWidgets());
        QTRY_VERIFY_WITH_TIMEOUT(!m_orchestrator->isStreaming(), 10000);
        QVERIFY(m_orchestrator->lastFetchError().has_value());
        QVERIFY2(m_orchestrator->lastFetchError()->contains(QString::number(SseReader::kMaxLength)),
                 qPrintable(*m_orchestrator->lastFetchError()));
        QCOMPARE(m_orchestrator->getShapeIdForModule(QStringLiteral("a")),
                 std::optional(QStringLiteral("shape-a")));
        QCOMPARE(m_orchestrator->getShapeIdForModule(QStringLiteral("b")), std::nullopt);
    }

private:
    Fixture m;
    std::unique_ptr<WidgetOrchestrator> m_orchestrator;
};

KELD_TEST(TestDashboardStreamReading);

#include "tst_dashboard_stream_reading.moc"
