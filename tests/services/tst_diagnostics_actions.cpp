#include "settle_task.h"
#include "support/test_metatypes.h"
#include "support/fake_service.h"
#include "support/message_capture.h"
#include "support/test_clock.h"
#include "support/test_registry.h"

#include "config/env_config.h"
#include "services/app_wide/ui_bridge.h"
#include "services/net/dio_client.h"
#include "services/platform/app_version.h"
#include "services/rest/diagnostics/diagnostics_actions.h"
#include "services/stores/file_logger.h"
#include "services/stores/hive_bootstrap.h"
#include "services/stores/memory_secure_store.h"

#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using namespace std::chrono_literals;
using Reply = FakeService::Reply;

namespace {

// Readable and writable by the owner, nothing for the group or others.
bool uploadCopyReadableByOwnerOnly(const QString& path)
{
    const auto permissions = QFile::permissions(path);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    return (permissions & others) == 0 && (permissions & QFileDevice::ReadOwner) &&
           (permissions & QFileDevice::WriteOwner);
}

constexpr int kWaitMs = 3000;
const QString kUploadPath = QStringLiteral("/upload/system-logs");
const QString kAccessToken = QStringLiteral("tok-SECRET-access-7f3a");

struct Part {
    QByteArray name;
    QString fileName;
    QByteArray data;
};

// The parts of a multipart/form-data body, in order.
QList<Part> parseMultipart(const FakeService::RecordedRequest& request)
{
    const QByteArray type = request.header("Content-Type");
    const int at = type.indexOf("boundary=");
    if (at < 0) {
        return {};
    }
    QByteArray boundary = type.mid(at + 9);
    if (boundary.startsWith('"')) {
        boundary = boundary.mid(1, boundary.size() - 2);
    }
    const QByteArray delimiter = "--" + boundary;
    QList<Part> parts;
    qsizetype pos = request.body.indexOf(delimiter);
    while (pos >= 0) {
        const qsizetype start = pos + delimiter.size();
        if (request.body.mid(start, 2) == "--") {
            break;
        }
        const qsizetype next = request.body.indexOf(delimiter, start);
        if (next < 0) {
            break;
        }
        // "\r\n" headers "\r\n\r\n" data "\r\n"
        const QByteArray chunk = request.body.mid(start + 2, next - start - 4);
        const qsizetype split = chunk.indexOf("\r\n\r\n");
        const QByteArray headers = chunk.left(split);
        Part part;
        part.data = chunk.mid(split + 4);
        static const QRegularExpression nameRe(QStringLiteral("name=\"([^\"]*)\""));
        static const QRegularExpression fileRe(QStringLiteral("filename=\"([^\"]*)\""));
        const QString headerText = QString::fromUtf8(headers);
        part.name = nameRe.match(headerText).captured(1).toUtf8();
        part.fileName = fileRe.match(headerText).captured(1);
        parts.append(part);
        pos = next;
    }
    return parts;
}

// The screen that asked for the upload, as the tests script it.
struct ScreenRecord {
    bool mounted = true;
    int shown = 0;
    int closed = 0;
    std::function<void()> closedByUser;
};

QString readLog()
{
    QFile file(FileLogger::getLogFilePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void writeLog(const QByteArray& bytes)
{
    QFile file(FileLogger::getLogFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QString copyPath()
{
    return QFileInfo(FileLogger::getLogFilePath()).absolutePath() + QLatin1Char('/') +
           FileLogger::uploadCopyFileName();
}

} // namespace

class TestDiagnosticsActions final : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeService> m_service;
    MemorySecureStore* m_store = nullptr;
    QList<UiBridge::Toast> m_toasts;
    ScreenRecord m_screen;

    DiagnosticsActions::UploadScreen screen()
    {
        return {[this] { return m_screen.mounted; },
                [this](std::function<void()> closedByUser) {
                    ++m_screen.shown;
                    m_screen.closedByUser = std::move(closedByUser);
                },
                [this] { ++m_screen.closed; }};
    }

    void upload()
    {
        const auto done = settle(DiagnosticsActions::handleUploadLogs(screen()));
        QVERIFY2(QTest::qWaitFor([&] { return done->done; }, kWaitMs), "upload hung");
        QVERIFY(!done->error);
    }

    void storeValue(const QString& key, const QString& value)
    {
        QVERIFY(settle(m_store->write(key, value))->done);
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        HiveBootstrap::setDocumentsFolderForTesting(m_dir->filePath(QStringLiteral("Documents")));
        auto store = std::make_unique<MemorySecureStore>();
        m_store = store.get();
        SecureStore::setInstance(std::move(store));
        storeValue(QStringLiteral("access_token"), kAccessToken);
        m_service = std::make_unique<FakeService>();
        QVERIFY(m_service->listen());
        const QString base = m_service->baseUrl();
        EnvConfig::setHostOverridesForTesting({base, base, base, base});
        DioClient::resetForTesting();
        m_toasts.clear();
        m_screen = {};
        UiBridge::instance().install(
            {[] { return true; },
             [this](const UiBridge::Toast& toast) { m_toasts.append(toast); },
             {},
             {},
             {}});
    }

    void cleanup()
    {
        FileLogger::setSizeCapForTesting(0);
        DiagnosticsActions::setUploadTimeLimitForTesting(0ms);
        UiBridge::instance().uninstall();
        DioClient::resetForTesting();
        EnvConfig::setHostOverridesForTesting({});
        m_service.reset();
        SecureStore::setInstance(std::make_unique<MemorySecureStore>());
        m_store = nullptr;
        AppVersion::resetForTesting();
        HiveBootstrap::setDocumentsFolderForTesting(QString());
        m_dir.reset();
    }

    void uploadSendsTheFormAndEmptiesTheLog_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("sentUserId");

        QTest::newRow("signed in") << QStringLiteral("user-42") << QStringLiteral("user-42");
        QTest::newRow("no stored user") << QString() << QStringLiteral("unknown");
    }

    void uploadSendsTheFormAndEmptiesTheLog()
    {
        QFETCH(QString, userId);
        QFETCH(QString, sentUserId);
        if (!userId.isEmpty()) {
            storeValue(QStringLiteral("user_id"), userId);
        }
        const QDateTime local(QDate(2024, 5, 1), QTime(10, 20, 30), Qt::LocalTime);
        TestClock clock(local.toMSecsSinceEpoch() * 1000);
        const QByteArray log = "[2024-05-01T10:00:00.000] [REQUEST] GET /home\nsecond line\n";
        writeLog(log);
        m_service->on("POST", kUploadPath, Reply::json({{"stored", true}}));
        MessageCapture capture;

        upload();

        const auto requests = m_service->requestsTo("POST", kUploadPath);
        QCOMPARE(requests.size(), 1);
        const auto parts = parseMultipart(requests.first());
        QList<QByteArray> names;
        for (const auto& part : parts) {
            names.append(part.name);
        }
        QCOMPARE(names, QList<QByteArray>({"file", "source", "userId", "logType"}));
        QCOMPARE(parts.at(0).fileName, sentUserId + QStringLiteral("-010524102030.log"));
        QCOMPARE(parts.at(0).data, log);
        QCOMPARE(parts.at(1).data, FileLogger::getDeviceId().toUtf8());
        QCOMPARE(parts.at(2).data, sentUserId.toUtf8());
        QCOMPARE(parts.at(3).data, QByteArray("debug"));

        QCOMPARE(readLog(), QString());
        QVERIFY(!QFileInfo::exists(copyPath()));
        QCOMPARE(m_screen.shown, 1);
        QCOMPARE(m_screen.closed, 1);
        QCOMPARE(m_toasts.size(), 1);
        QCOMPARE(m_toasts.first().title, QStringLiteral("Logs uploaded"));
        QCOMPARE(m_toasts.first().variant, ToastVariant::success);
        QVERIFY(capture.lines.contains(QStringLiteral("📤 Log file uploaded successfully")));
        QVERIFY(capture.lines.contains(QStringLiteral("🧼 Log file cleared")));

        QVERIFY(!requests.first().body.contains(kAccessToken.toUtf8()));
        QVERIFY(!capture.lines.join(QLatin1Char('\n')).contains(kAccessToken));
    }

    void linesWrittenDuringTheUploadStay()
    {
        writeLog("before\n");
        m_service->on("POST", kUploadPath, [](const FakeService::RecordedRequest&) {
            FileLogger::log(QStringLiteral("written while uploading"));
            return Reply::json({{"stored", true}});
        });

        upload();
        QCOMPARE(parseMultipart(m_service->requestsTo("POST", kUploadPath).first()).at(0).data,
                 QByteArray("before\n"));
        const QString rest = readLog();
        QVERIFY2(rest.endsWith(QStringLiteral("] written while uploading\n")), qPrintable(rest));
        QVERIFY(!rest.contains(QStringLiteral("before")));
    }

    void uploadCopyIsReadableByItsOwnerOnly()
    {
        writeLog("[2024-05-01T10:00:00.000] [AUTH] ana@example.com\n");
        QVERIFY(QFile::setPermissions(FileLogger::getLogFilePath(),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ReadOther));
        std::optional<bool> copyOwnerOnly;
        m_service->on("POST", kUploadPath, [&copyOwnerOnly](const FakeService::RecordedRequest&) {
            if (QFileInfo::exists(copyPath())) {
                copyOwnerOnly = uploadCopyReadableByOwnerOnly(copyPath());
            }
            return Reply::json({{"stored", true}});
        });

        upload();

        QCOMPARE(copyOwnerOnly, std::optional(true));
        QVERIFY(!QFileInfo::exists(copyPath()));
    }

    void logLargerThanOneChunkIsSentWhole()
    {
        QByteArray log;
        for (int i = 0; log.size() < 2 * FileLogger::kUploadChunkBytes + 4096; ++i) {
            log += "[2024-05-01T10:00:00.000] [REQUEST] GET /items/" + QByteArray::number(i) + "\n";
        }
        writeLog(log);
        m_service->on("POST", kUploadPath, Reply::json({{"stored", true}}));

        upload();

        const auto requests = m_service->requestsTo("POST", kUploadPath);
        QCOMPARE(requests.size(), 1);
        QVERIFY(parseMultipart(requests.first()).at(0).data == log);
        QCOMPARE(readLog(), QString());
    }

    void logRotatedDuringTheUploadLosesNoLine()
    {
        writeLog("sent line\n");
        FileLogger::setSizeCapForTesting(64);
        m_service->on("POST", kUploadPath, [](const FakeService::RecordedRequest&) {
            // Each entry is longer than the cap: the first one moves the sent line aside.
            FileLogger::log(QStringLiteral("written while uploading, first of two"));
            FileLogger::log(QStringLiteral("written while uploading, second of two"));
            return Reply::json({{"stored", true}});
        });

        upload();

        // Whole: no prefix of the new file was taken for the sent bytes.
        static const QRegularExpression whole(
            QStringLiteral("^\\[[-0-9T:.]+\\] written while uploading, second of two\n$"));
        QVERIFY2(whole.match(readLog()).hasMatch(), qPrintable(readLog()));
        QFile previous(QFileInfo(FileLogger::getLogFilePath()).absolutePath() + QLatin1Char('/') +
                       FileLogger::previousFileName());
        QVERIFY(previous.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(previous.readAll())
                    .endsWith(QStringLiteral("] written while uploading, first of two\n")));
        QVERIFY(!QFileInfo::exists(copyPath()));
    }

    void uploadFailures_data()
    {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<int>("limitMs");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("requests");

        QTest::newRow("empty log sends nothing")
            << QByteArray() << Reply::empty(200) << 0
            << QStringLiteral("No log file found or file is empty") << 0;
        QTest::newRow("server error") << QByteArray("kept\n") << Reply::empty(500) << 0
                                      << QStringLiteral("Upload failed with status code: 500") << 1;
        QTest::newRow("success status other than 200")
            << QByteArray("kept\n") << Reply::json({{"ok", true}}, 201) << 0
            << QStringLiteral("Upload failed with status code: 201") << 1;
        QTest::newRow("slower than the time limit")
            << QByteArray("kept\n") << Reply::json({{"ok", true}}).withDelay(600ms) << 100
            << QStringLiteral("Upload timed out after 30 seconds") << 1;
    }

    void uploadFailures()
    {
        QFETCH(QByteArray, log);
        QFETCH(Reply, reply);
        QFETCH(int, limitMs);
        QFETCH(QString, message);
        QFETCH(int, requests);
        writeLog(log);
        m_service->on("POST", kUploadPath, reply);
        if (limitMs > 0) {
            DiagnosticsActions::setUploadTimeLimitForTesting(std::chrono::milliseconds(limitMs));
        }

        upload();

        QCOMPARE(m_service->count("POST", kUploadPath), requests);
        QCOMPARE(m_screen.closed, 1);
        QCOMPARE(m_toasts.size(), 1);
        QCOMPARE(m_toasts.first().title, QStringLiteral("Failed to upload logs"));
        QCOMPARE(m_toasts.first().variant, ToastVariant::error);
        QCOMPARE(m_toasts.first().message, message);
        if (limitMs == 0) {
            QCOMPARE(readLog().toUtf8(), log);
            QVERIFY(!QFileInfo::exists(copyPath()));
        }
    }

    void dialogClosedByTheUserIsNotClosedAgain()
    {
        writeLog("line\n");
        m_service->on("POST", kUploadPath, Reply::json({{"ok", true}}).withDelay(100ms));

        const auto done = settle(DiagnosticsActions::handleUploadLogs(screen()));
        QCOMPARE(m_screen.shown, 1);
        m_screen.closedByUser();
        QTRY_VERIFY_WITH_TIMEOUT(done->done, kWaitMs);

        QCOMPARE(m_screen.closed, 0);
        QCOMPARE(m_toasts.size(), 1);
        QCOMPARE(m_toasts.first().title, QStringLiteral("Logs uploaded"));
    }

    void screenGoneShowsNothing()
    {
        writeLog("line\n");
        m_service->on("POST", kUploadPath, Reply::json({{"ok", true}}).withDelay(100ms));

        const auto done = settle(DiagnosticsActions::handleUploadLogs(screen()));
        m_screen.mounted = false;
        QTRY_VERIFY_WITH_TIMEOUT(done->done, kWaitMs);

        QCOMPARE(m_service->count("POST", kUploadPath), 1);
        QCOMPARE(m_screen.closed, 0);
        QVERIFY(m_toasts.isEmpty());
    }

    void copyTarget_data()
    {
        QTest::addColumn<QString>("leaderId");
        QTest::addColumn<QString>("leaderName");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");

        QTest::newRow("acting for a named leader") << "leader-1"
                                                   << "Dana" << true << "Sam"
                                                   << "leader-1"
                                                   << "Dana";
        QTest::newRow("acting for a leader without a name") << "leader-1"
                                                            << "" << true << "Sam"
                                                            << "leader-1"
                                                            << "Leader";
        QTest::newRow("own account") << ""
                                     << "" << true << "Sam"
                                     << "user-9"
                                     << "Sam";
        QTest::newRow("own account without a name") << ""
                                                    << "" << true << ""
                                                    << "user-9"
                                                    << "You";
        QTest::newRow("signed out") << ""
                                    << "" << false << ""
                                    << ""
                                    << "You";
    }

    void copyTarget()
    {
        QFETCH(QString, leaderId);
        QFETCH(QString, leaderName);
        QFETCH(bool, signedIn);
        QFETCH(QString, userName);
        QFETCH(QString, id);
        QFETCH(QString, name);
        std::optional<User> user;
        if (signedIn) {
            nlohmann::ordered_json json = {{"id", "user-9"}, {"email", "sam@example.com"}};
            if (!userName.isEmpty()) {
                json["name"] = userName.toStdString();
            }
            user = User::fromJson(json);
        }
        const auto target = DiagnosticsActions::copyTarget(
            leaderId.isEmpty() ? std::nullopt : std::optional(leaderId),
            leaderName.isEmpty() ? std::nullopt : std::optional(leaderName), user);
        QCOMPARE(target.id.value_or(QString()), id);
        QCOMPARE(target.id.has_value(), !id.isEmpty());
        QCOMPARE(target.name, name);

        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        DiagnosticsActions::copyUserId(target, true);
        if (id.isEmpty()) {
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
            QVERIFY(m_toasts.isEmpty());
        } else {
            QCOMPARE(QGuiApplication::clipboard()->text(), id);
            QCOMPARE(m_toasts.size(), 1);
            QCOMPARE(m_toasts.first().title,
                     QStringLiteral("Copied ") + name + QStringLiteral("'s User ID"));
        }
    }

    void copyVersion_data()
    {
        QTest::addColumn<bool>("known");
        QTest::addColumn<bool>("screenShown");
        QTest::addColumn<QString>("toast");

        QTest::newRow("known version") << true << true << QStringLiteral("Copied v2.0.1 (7)");
        QTest::newRow("version not read yet")
            << false << true << QStringLiteral("No version available");
        QTest::newRow("screen gone") << true << false << QString();
    }

    void copyVersion()
    {
        QFETCH(bool, known);
        QFETCH(bool, screenShown);
        QFETCH(QString, toast);
        AppVersion::resetForTesting([] {
            return AppVersion::PackageInfo{QStringLiteral("2.0.1"), QStringLiteral("7")};
        });
        if (known) {
            QVERIFY(settle(AppVersion::initialize())->done);
        }
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));

        DiagnosticsActions::copyVersion(screenShown);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 known ? QStringLiteral("v2.0.1 (7)") : QStringLiteral("before"));
        QCOMPARE(m_toasts.isEmpty(), toast.isEmpty());
        if (!toast.isEmpty()) {
            QCOMPARE(m_toasts.first().title, toast);
            QCOMPARE(m_toasts.first().variant, known ? ToastVariant::success : ToastVariant::error);
        }
    }
};

KELD_TEST(TestDiagnosticsActions);
#include "tst_diagnostics_actions.moc"
