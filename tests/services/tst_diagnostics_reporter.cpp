#include "settle_task.h"
#include "support/json_metatype.h"
#include "support/test_metatypes.h"
#include "support/fake_service.h"
#include "support/message_capture.h"
#include "support/test_clock.h"
#include "support/test_registry.h"

#include "config/env_config.h"
#include "services/net/dio_client.h"
#include "services/platform/app_version.h"
#include "services/rest/diagnostics/diagnostics_reporter.h"
#include "services/stores/file_logger.h"
#include "services/stores/hive_bootstrap.h"
#include "services/stores/memory_secure_store.h"
#include "services/stores/preferences_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using namespace std::chrono_literals;
using nlohmann::ordered_json;
using Reply = FakeService::Reply;

Q_DECLARE_METATYPE(ReportOutcome)

namespace {

constexpr int kDiagnosticsReporterWaitMs = 3000;
const QString kPath = QStringLiteral("/diagnostics/client-failure");
const QString kUserId = QStringLiteral("user-42");

QString text(const ordered_json& value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromStdString(value.dump());
}

QString dumped(const ordered_json& value)
{
    return QString::fromStdString(value.dump());
}

Reply notified(bool value)
{
    return Reply::json({{"data", {{"notified", value}}}});
}

ordered_json entry(const QString& surface, const QString& userId = QStringLiteral("u-1"))
{
    return {{"surface", surface.toStdString()},
            {"errorClass", "widget_fetch_failed"},
            {"capturedForUserId", userId.toStdString()},
            {"errorDetail", ("detail of " + surface).toStdString()}};
}

void seedQueue(const ordered_json& entries)
{
    PreferencesStore::instance().setString(DiagnosticsReporter::queueKey(),
                                           QString::fromStdString(entries.dump()));
}

ordered_json storedQueue()
{
    const auto text = PreferencesStore::instance().getString(DiagnosticsReporter::queueKey());
    if (!text) {
        return ordered_json::array();
    }
    return ordered_json::parse(text->toStdString());
}

QStringList surfacesOf(const ordered_json& entries)
{
    QStringList surfaces;
    for (const auto& e : entries) {
        surfaces.append(QString::fromStdString(e.value("surface", std::string())));
    }
    return surfaces;
}

QStringList detailsOf(const ordered_json& entries)
{
    QStringList details;
    for (const auto& e : entries) {
        details.append(QString::fromStdString(e.value("errorDetail", std::string())));
    }
    return details;
}

void diagnosticsReporterWriteLog(const QByteArray& bytes)
{
    QFile file(FileLogger::getLogFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestDiagnosticsReporter final : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeService> m_service;
    std::unique_ptr<TestClock> m_clock;
    MemorySecureStore* m_store = nullptr;

    void signIn(const QString& userId)
    {
        const auto written = settle(m_store->write(QStringLiteral("user_id"), userId));
        QVERIFY(written->done && !written->error);
    }

    // Runs report() to its end.
    ReportOutcome report(const QString& detail = QStringLiteral("cards failed"))
    {
        const auto done = settle(DiagnosticsReporter::report(detail));
        if (!QTest::qWaitFor([&] { return done->done; }, kDiagnosticsReporterWaitMs)) {
            qWarning("report() did not finish");
            return ReportOutcome::queued;
        }
        return *done->value;
    }

    std::optional<ReportOutcome> outcome()
    {
        const auto done = settle(DiagnosticsReporter::outcomeFor());
        return done->done ? *done->value : std::nullopt;
    }

    void flush()
    {
        const auto done = settle(DiagnosticsReporter::flushQueued());
        QVERIFY2(QTest::qWaitFor([&] { return done->done; }, kDiagnosticsReporterWaitMs),
                 "flush hung");
        QVERIFY(!done->error);
    }

    ordered_json lastPayload() const
    {
        const auto posts = m_service->requestsTo("POST", kPath);
        return posts.isEmpty() ? ordered_json() : posts.last().json();
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        PreferencesStore::instance().reloadFrom(m_dir->filePath(QStringLiteral("prefs.json")));
        HiveBootstrap::setDocumentsFolderForTesting(m_dir->filePath(QStringLiteral("Documents")));
        auto store = std::make_unique<MemorySecureStore>();
        m_store = store.get();
        SecureStore::setInstance(std::move(store));
        m_service = std::make_unique<FakeService>();
        QVERIFY(m_service->listen());
        const QString base = m_service->baseUrl();
        EnvConfig::setHostOverridesForTesting({base, base, base, base});
        DioClient::resetForTesting();
        DiagnosticsReporter::resetForTesting();
        AppVersion::resetForTesting([] {
            return AppVersion::PackageInfo{QStringLiteral("1.2.3"), QStringLiteral("45")};
        });
        QVERIFY(settle(AppVersion::initialize())->done);
        m_clock = std::make_unique<TestClock>();
    }

    void cleanup()
    {
        m_clock.reset();
        DiagnosticsReporter::resetForTesting();
        AppVersion::resetForTesting();
        DioClient::resetForTesting();
        EnvConfig::setHostOverridesForTesting({});
        m_service.reset();
        SecureStore::setInstance(std::make_unique<MemorySecureStore>());
        m_store = nullptr;
        HiveBootstrap::setDocumentsFolderForTesting(QString());
        m_dir.reset();
    }

    void cooldown_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<qint64>("laterSeconds");
        QTest::addColumn<int>("posts");

        QTest::newRow("delivered, again just inside the cooldown") << true << 1799LL << 1;
        QTest::newRow("queued, again just inside the cooldown") << false << 1799LL << 1;
        QTest::newRow("delivered, again once the cooldown ended") << true << 1800LL << 2;
        QTest::newRow("queued, again once the cooldown ended") << false << 1800LL << 2;
    }

    void cooldown()
    {
        QFETCH(bool, confirmed);
        QFETCH(qint64, laterSeconds);
        QFETCH(int, posts);
        signIn(kUserId);
        m_service->on("POST", kPath, notified(confirmed));
        const auto expected = confirmed ? ReportOutcome::delivered : ReportOutcome::queued;

        QCOMPARE(report(), expected);
        m_clock->advance(laterSeconds * 1000);
        QCOMPARE(report(), expected);
        QCOMPARE(m_service->count("POST", kPath), posts);
        QCOMPARE(outcome(), std::optional(expected));
    }

    void outcomeOfReply_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<ReportOutcome>("expected");

        QTest::newRow("notified true") << notified(true) << ReportOutcome::delivered;
        QTest::newRow("notified false") << notified(false) << ReportOutcome::queued;
        QTest::newRow("notified as text")
            << Reply::json({{"data", {{"notified", "true"}}}}) << ReportOutcome::queued;
        QTest::newRow("notified outside data")
            << Reply::json({{"notified", true}}) << ReportOutcome::queued;
        QTest::newRow("empty reply") << Reply::empty(204) << ReportOutcome::queued;
        QTest::newRow("server error")
            << Reply::json({{"data", {{"notified", true}}}}, 500) << ReportOutcome::queued;
    }

    void outcomeOfReply()
    {
        QFETCH(Reply, reply);
        QFETCH(ReportOutcome, expected);
        signIn(kUserId);
        m_service->on("POST", kPath, reply);

        QCOMPARE(outcome(), std::nullopt);
        QCOMPARE(report(), expected);
        QCOMPARE(outcome(), std::optional(expected));
        const auto queue = storedQueue();
        QCOMPARE(queue.size(), expected == ReportOutcome::queued ? 1U : 0U);
        if (expected == ReportOutcome::queued) {
            QCOMPARE(dumped(queue.at(0)), dumped(lastPayload()));
        } else {
            QVERIFY(!PreferencesStore::instance().contains(DiagnosticsReporter::queueKey()));
        }
    }

    void unreachableServiceQueues()
    {
        m_service->close();
        MessageCapture capture;
        QCOMPARE(report(), ReportOutcome::queued);
        QCOMPARE(storedQueue().size(), 1U);
        QVERIFY(
            capture.lines.filter(QStringLiteral("[Diagnostics] report not delivered: ")).size() ==
            1);
    }

    void payload_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<bool>("storeFails");
        QTest::addColumn<ordered_json>("capturedFor");

        QTest::newRow("signed in") << kUserId << false << ordered_json(kUserId.toStdString());
        QTest::newRow("no user") << QString() << false << ordered_json(nullptr);
        QTest::newRow("store unreadable") << kUserId << true << ordered_json(nullptr);
    }

    void payload()
    {
        QFETCH(QString, userId);
        QFETCH(bool, storeFails);
        QFETCH(ordered_json, capturedFor);
        if (!userId.isEmpty()) {
            signIn(userId);
        }
        m_store->setFailing(storeFails);
        diagnosticsReporterWriteLog("one line\n");
        m_service->on("POST", kPath, notified(true));
        MessageCapture capture;

        QCOMPARE(report(QStringLiteral("HTTP 503 on /dashboard")), ReportOutcome::delivered);
        const auto payload = lastPayload();
        QStringList keys;
        for (const auto& [key, value] : payload.items()) {
            keys.append(QString::fromStdString(key));
        }
        QCOMPARE(keys, QStringList({"surface", "errorClass", "capturedForUserId", "errorDetail",
                                    "appVersion", "platform", "osVersion", "deviceModel",
                                    "deviceId", "locale", "logTail", "occurredAt"}));
        QCOMPARE(text(payload.at("surface")), QStringLiteral("dashboard"));
        QCOMPARE(text(payload.at("errorClass")), QStringLiteral("widget_fetch_failed"));
        QCOMPARE(dumped(payload.at("capturedForUserId")), dumped(capturedFor));
        QCOMPARE(text(payload.at("errorDetail")), QStringLiteral("HTTP 503 on /dashboard"));
        QCOMPARE(text(payload.at("appVersion")), QStringLiteral("v1.2.3 (45)"));
        QCOMPARE(text(payload.at("deviceId")), FileLogger::getDeviceId());
        QCOMPARE(text(payload.at("logTail")), QStringLiteral("one line\n"));
        QCOMPARE(text(payload.at("occurredAt")), QStringLiteral("2024-01-01T00:00:00.000Z"));
        QVERIFY(!payload.at("deviceModel").get<std::string>().empty());
        QCOMPARE(capture.lines.filter(QStringLiteral("[Diagnostics] user id unavailable: ")).size(),
                 storeFails ? 1 : 0);
        // A report made without a readable user id went under the anonymous key.
        m_store->setFailing(false);
        QCOMPARE(outcome().has_value(), !storeFails);
    }

    void logTail_data()
    {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<QString>("tail");

        QTest::newRow("ten bytes, whole text") << QByteArray("0123456789") << "0123456789";
        QTest::newRow("no log file") << QByteArray() << "";

        QByteArray big;
        QStringList lastLines;
        for (int i = 0; big.size() < 200 * 1024; ++i) {
            const QByteArray line =
                "line " + QByteArray::number(i).rightJustified(6, '0') + " " + QByteArray(200, 'x');
            big += line + '\n';
            lastLines.append(QString::fromLatin1(line));
        }
        // 99 complete lines and the empty piece after the final line feed.
        const QStringList expected = lastLines.mid(lastLines.size() - 99) << QString();
        QTest::newRow("200 KiB, last 100 pieces") << big << expected.join(QLatin1Char('\n'));

        QByteArray few = QByteArray(70000, 'y') + "\nfirst kept\nsecond kept";
        QTest::newRow("cut start, partial first line dropped")
            << few << QStringLiteral("first kept\nsecond kept");

        QTest::newRow("secrets redacted")
            << QByteArray("[REQUEST] body={access_token: tok-SECRET-1, page: 2}\n"
                          "{\"password\":\"pw-SECRET, with comma\",\"ok\":1}")
            << QStringLiteral("[REQUEST] body={access_token: ***, page: 2}\n"
                              "{\"password\":***,\"ok\":1}");
    }

    void logTail()
    {
        QFETCH(QByteArray, log);
        QFETCH(QString, tail);
        if (!log.isEmpty()) {
            diagnosticsReporterWriteLog(log);
        } else {
            QFile::remove(FileLogger::getLogFilePath());
        }
        m_service->on("POST", kPath, notified(true));
        MessageCapture capture;

        report();
        QCOMPARE(text(lastPayload().at("logTail")), tail);
        QVERIFY(!capture.lines.join(QLatin1Char('\n')).contains(QStringLiteral("SECRET")));
        QVERIFY(!m_service->requestsTo("POST", kPath).last().body.contains("SECRET"));
    }

    void queueing_data()
    {
        QTest::addColumn<ordered_json>("seeded");
        QTest::addColumn<QStringList>("surfaces");

        ordered_json twenty = ordered_json::array();
        QStringList keptOfTwenty;
        for (int i = 0; i < 20; ++i) {
            twenty.push_back(entry(QStringLiteral("s%1").arg(i)));
            if (i > 0) {
                keptOfTwenty.append(QStringLiteral("s%1").arg(i));
            }
        }
        QTest::newRow("empty queue") << ordered_json::array() << QStringList{"dashboard"};
        QTest::newRow("full queue drops the oldest")
            << twenty << (keptOfTwenty << QStringLiteral("dashboard"));
        QTest::newRow("same pair replaced, others keep their order")
            << ordered_json::array({entry("dashboard"), entry("mobile_home")})
            << QStringList{"mobile_home", "dashboard"};
    }

    void queueing()
    {
        QFETCH(ordered_json, seeded);
        QFETCH(QStringList, surfaces);
        seedQueue(seeded);
        m_service->on("POST", kPath, notified(false));

        QCOMPARE(report(QStringLiteral("newest")), ReportOutcome::queued);
        const auto queue = storedQueue();
        QCOMPARE(surfacesOf(queue), surfaces);
        QCOMPARE(text(queue.back().at("errorDetail")), QStringLiteral("newest"));
    }

    void unreadableQueue_data()
    {
        QTest::addColumn<QString>("stored");

        QTest::newRow("not JSON") << QStringLiteral("{not json");
        QTest::newRow("not an array") << QStringLiteral("{\"surface\":\"x\"}");
        QTest::newRow("array of texts") << QStringLiteral("[\"x\"]");
    }

    void unreadableQueue()
    {
        QFETCH(QString, stored);
        PreferencesStore::instance().setString(DiagnosticsReporter::queueKey(), stored);
        m_service->on("POST", kPath, notified(false));
        MessageCapture capture;

        QCOMPARE(report(), ReportOutcome::queued);
        QCOMPARE(surfacesOf(storedQueue()), QStringList{"dashboard"});
        QCOMPARE(
            capture.lines.filter(QStringLiteral("[Diagnostics] could not read queue: ")).size(), 1);
    }

    void flushKeepsUndelivered()
    {
        seedQueue(ordered_json::array({entry("a", "u-a"), entry("b", "u-b"), entry("c", "u-c")}));
        m_service->on("POST", kPath,
                      QList<Reply>{notified(false), notified(true), notified(false)});
        MessageCapture capture;

        flush();
        QCOMPARE(m_service->count("POST", kPath), 3);
        QCOMPARE(surfacesOf(storedQueue()), QStringList({"a", "c"}));
        QVERIFY(capture.lines.contains(QStringLiteral("[Diagnostics] flushed 1/3 queued reports")));
    }

    void flushRecordsDeliveredOutcomeForItsUser()
    {
        seedQueue(ordered_json::array({entry("dashboard", kUserId)}));
        m_service->on("POST", kPath, notified(true));

        flush();
        QVERIFY(!PreferencesStore::instance().contains(DiagnosticsReporter::queueKey()));
        QCOMPARE(outcome(), std::nullopt);
        signIn(kUserId);
        QCOMPARE(outcome(), std::optional(ReportOutcome::delivered));
    }

    void flushOfEmptyQueueSendsNothing()
    {
        MessageCapture capture;
        flush();
        QCOMPARE(m_service->requests().size(), 0);
        QVERIFY(capture.lines.filter(QStringLiteral("[Diagnostics]")).isEmpty());
    }

    void secondFlushWhileOneRunsReturnsAtOnce()
    {
        seedQueue(ordered_json::array({entry("a")}));
        m_service->on("POST", kPath, notified(true).withDelay(200ms));

        const auto first = settle(DiagnosticsReporter::flushQueued());
        QTRY_COMPARE_WITH_TIMEOUT(m_service->count("POST", kPath), 1, kDiagnosticsReporterWaitMs);
        const auto second = settle(DiagnosticsReporter::flushQueued());
        QVERIFY(second->done);
        QVERIFY(!first->done);
        QTRY_VERIFY_WITH_TIMEOUT(first->done, kDiagnosticsReporterWaitMs);
        QCOMPARE(m_service->count("POST", kPath), 1);
        QCOMPARE(storedQueue().size(), 0U);
    }

    void reportQueuedDuringFlushIsKept_data()
    {
        QTest::addColumn<QString>("queuedSurface");
        QTest::addColumn<bool>("flushDelivers");
        QTest::addColumn<QStringList>("details");

        QTest::newRow("flushed entry delivered")
            << QStringLiteral("mobile_home") << true << QStringList{"during flush"};
        QTest::newRow("flushed entry not delivered")
            << QStringLiteral("mobile_home") << false
            << QStringList{"detail of mobile_home", "during flush"};
        QTest::newRow("same pair, not delivered: the newer report replaces it")
            << QStringLiteral("dashboard") << false << QStringList{"during flush"};
    }

    void reportQueuedDuringFlushIsKept()
    {
        QFETCH(QString, queuedSurface);
        QFETCH(bool, flushDelivers);
        QFETCH(QStringList, details);
        seedQueue(ordered_json::array({entry(queuedSurface)}));
        // The flush's entry is answered late; the report made meanwhile is not confirmed.
        m_service->on("POST", kPath,
                      QList<Reply>{notified(flushDelivers).withDelay(300ms), notified(false)});

        const auto flushing = settle(DiagnosticsReporter::flushQueued());
        QTRY_COMPARE_WITH_TIMEOUT(m_service->count("POST", kPath), 1, kDiagnosticsReporterWaitMs);
        QCOMPARE(report(QStringLiteral("during flush")), ReportOutcome::queued);
        QVERIFY(!flushing->done);
        QTRY_VERIFY_WITH_TIMEOUT(flushing->done, kDiagnosticsReporterWaitMs);

        QCOMPARE(detailsOf(storedQueue()), details);
    }
};

KELD_TEST(TestDiagnosticsReporter);
#include "tst_diagnostics_reporter.moc"
