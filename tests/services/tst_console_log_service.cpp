#include "support/test_registry.h"

#include "support/test_clock.h"

#include "services/stores/console_log_service.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <functional>

namespace {

// What the handler below the mirror (stderr in the program) is handed.
QStringList& consoleServicePassedOn()
{
    static QStringList lines;
    return lines;
}

void consoleServiceCapture(QtMsgType, const QMessageLogContext&, const QString& text)
{
    consoleServicePassedOn().append(text);
}

QStringList messagesOf(const QList<ConsoleLogEntry>& entries)
{
    QStringList messages;
    for (const auto& entry : entries) {
        messages.append(entry.message());
    }
    return messages;
}

} // namespace

class TestConsoleLogService final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ConsoleLogService::instance().resetForTesting(); }
    void cleanup() { ConsoleLogService::instance().resetForTesting(); }

    void keepsTheNewestOldestFirst_data()
    {
        QTest::addColumn<int>("recorded");
        QTest::addColumn<QString>("oldest");
        QTest::addColumn<QString>("newest");
        QTest::newRow("exactly full keeps all") << 2000 << "line 0"
                                                << "line 1999";
        QTest::newRow("one over drops the oldest") << 2001 << "line 1"
                                                   << "line 2000";
        QTest::newRow("far over keeps the last 2000") << 4500 << "line 2500"
                                                      << "line 4499";
    }
    void keepsTheNewestOldestFirst()
    {
        QFETCH(int, recorded);
        QFETCH(QString, oldest);
        QFETCH(QString, newest);
        auto& service = ConsoleLogService::instance();
        for (int i = 0; i < recorded; ++i) {
            service.info(QStringLiteral("line %1").arg(i));
        }
        const auto logs = service.logs();
        QCOMPARE(logs.size(), ConsoleLogService::kCapacity);
        QCOMPARE(logs.first().message(), oldest);
        QCOMPARE(logs.last().message(), newest);
        QCOMPARE(logs.at(1).message(), QStringLiteral("line %1").arg(recorded - 1999));
    }

    void recordsDirectEntriesWithTagAndLevel_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("expected");
        QTest::newRow("info with tag")
            << "Messaging" << int(LogLevel::info) << "[Messaging] accounts: 2";
        QTest::newRow("warning with tag")
            << "Messaging" << int(LogLevel::warning) << "[Messaging] accounts: 2";
        QTest::newRow("error without tag") << "" << int(LogLevel::error) << "accounts: 2";
    }
    void recordsDirectEntriesWithTagAndLevel()
    {
        QFETCH(QString, tag);
        QFETCH(int, level);
        QFETCH(QString, expected);
        auto& service = ConsoleLogService::instance();
        const QString message = QStringLiteral("accounts: 2");
        switch (LogLevel(level)) {
        case LogLevel::debug:
            QFAIL("the mirror has no debug recorder");
            break;
        case LogLevel::info:
            service.info(message, tag);
            break;
        case LogLevel::warning:
            service.warn(message, tag);
            break;
        case LogLevel::error:
            service.error(message, tag);
            break;
        }
        QCOMPARE(service.logs().size(), 1);
        QCOMPARE(service.logs().first().message(), expected);
        QCOMPARE(service.logs().first().level(), LogLevel(level));
    }

    void entryCarriesTheLocalRecordingTime()
    {
        TestClock clock;
        auto& service = ConsoleLogService::instance();
        service.info(QStringLiteral("x"));
        const Timestamp at = service.logs().first().timestamp();
        QCOMPARE(at.toMicrosSinceEpoch(), TestClock::kDefaultStartMicros);
        QVERIFY(!at.isUtc());
    }

    void mirrorsPrintedLines_data()
    {
        QTest::addColumn<std::function<void()>>("print");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("level");
        QTest::newRow("console line")
            << std::function<void()>([] { consolePrint(QStringLiteral("started")); }) << "started"
            << int(LogLevel::info);
        QTest::newRow("line of another category")
            << std::function<void()>([] { consolePrint(lcNet(), QStringLiteral("GET /me")); })
            << "GET /me" << int(LogLevel::info);
        QTest::newRow("debug line")
            << std::function<void()>([] { debugPrint(QStringLiteral("trace")); }) << "trace"
            << int(LogLevel::info);
        QTest::newRow("absent text is an empty line")
            << std::function<void()>([] { consolePrint(QString()); }) << "" << int(LogLevel::info);
        QTest::newRow("empty text") << std::function<void()>([] { consolePrint(QString("")); })
                                    << "" << int(LogLevel::info);
        QTest::newRow("warning") << std::function<void()>([] {
            QTest::ignoreMessage(QtWarningMsg, "disk low");
            qWarning("disk low");
        }) << "disk low" << int(LogLevel::warning);
        QTest::newRow("critical") << std::function<void()>([] {
            QTest::ignoreMessage(QtCriticalMsg, "store broken");
            qCritical("store broken");
        }) << "store broken" << int(LogLevel::error);
    }
    void mirrorsPrintedLines()
    {
        QFETCH(std::function<void()>, print);
        QFETCH(QString, expected);
        QFETCH(int, level);
        auto& service = ConsoleLogService::instance();
        service.initialize();
        print();
        QCOMPARE(service.logs().size(), 1);
        const auto entry = service.logs().first();
        QCOMPARE(entry.message(), expected);
        QVERIFY(!entry.message().isNull());
        QCOMPARE(entry.level(), LogLevel(level));
    }

    void credentialsNeverReachTheBufferOrStderr_data()
    {
        QTest::addColumn<bool>("printed");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("kept");
        QTest::newRow("printed reply body")
            << true
            << R"([Upload] reply without an address: {"access_token":"tok-SECRET-1","id":"f-1"})"
            << R"([Upload] reply without an address: {"access_token":***,"id":"f-1"})";
        QTest::newRow("printed bearer value") << true << "retry with Bearer tok-SECRET-2 now"
                                              << "retry with Bearer *** now";
        QTest::newRow("printed JWT")
            << true << "ws eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ1In0.U0VDUkVU open"
            << "ws *** open";
        QTest::newRow("direct entry") << false << "otp=604182"
                                      << "otp=***";
    }
    void credentialsNeverReachTheBufferOrStderr()
    {
        QFETCH(bool, printed);
        QFETCH(QString, line);
        QFETCH(QString, kept);
        consoleServicePassedOn().clear();
        const QtMessageHandler original = qInstallMessageHandler(&consoleServiceCapture);
        auto& service = ConsoleLogService::instance();
        service.initialize();
        if (printed) {
            consolePrint(line);
        } else {
            service.info(line);
        }
        const QStringList recorded = messagesOf(service.logs());
        service.resetForTesting();
        qInstallMessageHandler(original);
        QCOMPARE(recorded, QStringList{kept});
        QCOMPARE(consoleServicePassedOn(), printed ? QStringList{kept} : QStringList{});
    }

    void linesBeforeInitializeAreNotMirrored()
    {
        auto& service = ConsoleLogService::instance();
        consolePrint(QStringLiteral("early"));
        service.initialize();
        consolePrint(QStringLiteral("late"));
        QCOMPARE(messagesOf(service.logs()), QStringList{QStringLiteral("late")});
    }

    void secondInitializeRecordsOnce()
    {
        auto& service = ConsoleLogService::instance();
        service.initialize();
        service.initialize();
        QVERIFY(service.isInitialized());
        consolePrint(QStringLiteral("once"));
        QCOMPARE(messagesOf(service.logs()), QStringList{QStringLiteral("once")});
    }

    void reinitializeAfterResetRecordsOnce()
    {
        auto& service = ConsoleLogService::instance();
        service.initialize();
        service.resetForTesting();
        service.initialize();
        consolePrint(QStringLiteral("once"));
        QCOMPARE(messagesOf(service.logs()), QStringList{QStringLiteral("once")});
    }

    void clearPublishesNothingAndRecordingGoesOn()
    {
        auto& service = ConsoleLogService::instance();
        service.initialize();
        consolePrint(QStringLiteral("before"));
        QSignalSpy spy(&service, &ConsoleLogService::entryRecorded);
        service.clear();
        QVERIFY(service.logs().isEmpty());
        QCOMPARE(spy.count(), 0);

        consolePrint(QStringLiteral("after"));
        QCOMPARE(messagesOf(service.logs()), QStringList{QStringLiteral("after")});
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().value<ConsoleLogEntry>(), service.logs().first());
    }

    void listenerThatPrintsDoesNotRecurse()
    {
        auto& service = ConsoleLogService::instance();
        service.initialize();
        int heard = 0;
        QObject receiver;
        connect(&service, &ConsoleLogService::entryRecorded, &receiver,
                [&heard](const ConsoleLogEntry&) {
                    ++heard;
                    consolePrint(QStringLiteral("echo"));
                });
        consolePrint(QStringLiteral("line"));
        QCOMPARE(messagesOf(service.logs()), QStringList{QStringLiteral("line")});
        QCOMPARE(heard, 1);
    }

    void lineFromAnotherThreadIsRecordedOnTheInterfaceThread()
    {
        auto& service = ConsoleLogService::instance();
        service.initialize();
        QThread* recordedOn = nullptr;
        QObject receiver;
        connect(&service, &ConsoleLogService::entryRecorded, &receiver,
                [&recordedOn](const ConsoleLogEntry&) { recordedOn = QThread::currentThread(); });
        std::unique_ptr<QThread> worker(
            QThread::create([] { consolePrint(QStringLiteral("from worker")); }));
        worker->start();
        QVERIFY(worker->wait(2000));
        QTRY_COMPARE_WITH_TIMEOUT(messagesOf(service.logs()),
                                  QStringList{QStringLiteral("from worker")}, 2000);
        QCOMPARE(recordedOn, QThread::currentThread());
    }
};

KELD_TEST(TestConsoleLogService);
#include "tst_console_log_service.moc"
