#include "settle_task.h"
#include "support/fake_service.h"
#include "support/test_clock.h"
#include "support/test_registry.h"

#include "config/env_config.h"
#include "services/net/dio_client.h"
#include "services/platform/app_version.h"
#include "services/platform/notification_payload_tester.h"
#include "services/platform/windows_auth_webview_reset.h"
#include "services/rest/diagnostics/fcm_diagnostics.h"
#include "utils/timestamp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>

using namespace std::chrono_literals;
using nlohmann::ordered_json;
using Reply = FakeService::Reply;

Q_DECLARE_METATYPE(NotificationType)

namespace {

constexpr int kDiagnosticsToolsWaitMs = 3000;

QStringList keysOf(const ordered_json& object)
{
    QStringList keys;
    for (const auto& [key, value] : object.items()) {
        keys.append(QString::fromStdString(key));
    }
    return keys;
}

QString diagnosticsToolsDumped(const ordered_json& value)
{
    return QString::fromStdString(value.dump());
}

} // namespace

class TestDiagnosticsTools final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        AppVersion::resetForTesting();
        WindowsAuthWebviewReset::setDataFolder(QString());
        DioClient::resetForTesting();
        EnvConfig::setHostOverridesForTesting({});
    }

    void generatePayload_data()
    {
        QTest::addColumn<NotificationType>("type");
        QTest::addColumn<QString>("wireType");
        QTest::addColumn<QString>("extra");

        QTest::newRow("CONTENT_READY") << NotificationType::CONTENT_READY << "digest_ready"
                                       << diagnosticsToolsDumped({{"digestId", "test-digest-123"},
                                                                  {"digestType", "EARLY_MORNING"}});
        QTest::newRow("PENDING_APPROVAL")
            << NotificationType::PENDING_APPROVAL << "PENDING_APPROVAL"
            << diagnosticsToolsDumped(ordered_json::object());
        QTest::newRow("NEW_REEL") << NotificationType::NEW_REEL << "relevance_alert"
                                  << diagnosticsToolsDumped(
                                         {{"conversationId", "test-conversation-123"},
                                          {"source", "INSTAGRAM_REEL"}});
        QTest::newRow("CONTENT_PROPOSAL_READY")
            << NotificationType::CONTENT_PROPOSAL_READY << "content_proposal"
            << diagnosticsToolsDumped({{"conversationId", "test-conversation-123"},
                                       {"platform", "LINKEDIN"},
                                       {"proposalType", "FRESH"}});
    }

    void generatePayload()
    {
        QFETCH(NotificationType, type);
        QFETCH(QString, wireType);
        QFETCH(QString, extra);
        TestClock clock;
        const auto payload = NotificationPayloadTester::generatePayload(
            type, QStringLiteral("Hello"), QStringLiteral("World"));

        QCOMPARE(keysOf(payload), QStringList({"notification", "data", "apns", "android"}));
        const ordered_json notification = {{"title", "Hello"}, {"body", "World"}};
        QCOMPARE(diagnosticsToolsDumped(payload.at("notification")),
                 diagnosticsToolsDumped(notification));
        ordered_json data = {{"notificationType", notificationTypeName(type).toStdString()},
                             {"type", wireType.toStdString()},
                             {"timestamp", Timestamp::now().toIso8601().toStdString()}};
        const auto extraKeys = ordered_json::parse(extra.toStdString());
        for (const auto& [key, value] : extraKeys.items()) {
            data[key] = value;
        }
        QCOMPARE(diagnosticsToolsDumped(payload.at("data")), diagnosticsToolsDumped(data));
        QCOMPARE(diagnosticsToolsDumped(payload.at("apns").at("payload").at("data")),
                 diagnosticsToolsDumped(data));
        const ordered_json aps = {
            {"alert", notification}, {"badge", 1}, {"sound", "default"}, {"content-available", 1}};
        QCOMPARE(diagnosticsToolsDumped(payload.at("apns").at("payload").at("aps")),
                 diagnosticsToolsDumped(aps));
        const ordered_json android = {{"priority", "high"},
                                      {"notification",
                                       {{"channel_id", "high_importance_channel"},
                                        {"priority", "high"},
                                        {"default_sound", true},
                                        {"default_vibrate_timings", true}}}};
        QCOMPARE(diagnosticsToolsDumped(payload.at("android")), diagnosticsToolsDumped(android));
    }

    void simulateNotificationFailsHere()
    {
        const auto done = settle(NotificationPayloadTester::simulateNotification(
            NotificationType::ACCOUNT, QStringLiteral("t"), QStringLiteral("b")));
        QTRY_VERIFY_WITH_TIMEOUT(done->done, kDiagnosticsToolsWaitMs);
        QVERIFY(done->error);
    }

    void pushCalls_data()
    {
        QTest::addColumn<bool>("verify");
        QTest::addColumn<int>("status");

        QTest::newRow("send test, accepted") << false << 200;
        QTest::newRow("send test, refused") << false << 500;
        QTest::newRow("verify credentials, accepted") << true << 200;
        QTest::newRow("verify credentials, refused") << true << 500;
    }

    void pushCalls()
    {
        QFETCH(bool, verify);
        QFETCH(int, status);
        FakeService service;
        QVERIFY(service.listen());
        const QString base = service.baseUrl();
        EnvConfig::setHostOverridesForTesting({base, base, base, base});
        DioClient::resetForTesting();
        TestClock clock;
        const QString path = verify ? QStringLiteral("/push-notification/verify-credentials")
                                    : QStringLiteral("/push-notification/send-test");
        service.on("POST", path, Reply::json({{"sent", true}}, status));

        const auto done = settle(verify ? FcmDiagnostics::verifyServerCredentials()
                                        : FcmDiagnostics::sendTestNotification());
        QTRY_VERIFY_WITH_TIMEOUT(done->done, kDiagnosticsToolsWaitMs);
        QVERIFY(!done->error);
        const ordered_json diagnostics = {{"timestamp", Timestamp::now().toIso8601().toStdString()},
                                          {"platform", "desktop"},
                                          {"firebase", "not_supported"}};
        const auto sent = service.requestsTo("POST", path);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(diagnosticsToolsDumped(sent.first().json()),
                 verify ? diagnosticsToolsDumped(diagnostics)
                        : diagnosticsToolsDumped({{"deviceToken", nullptr},
                                                  {"platform", "ANDROID"},
                                                  {"environment", nullptr}}));
        const auto& result = *done->value;
        if (status == 200) {
            QCOMPARE(keysOf(result), QStringList({"success", "serverResponse", "diagnostics"}));
            QCOMPARE(diagnosticsToolsDumped(result.at("serverResponse")),
                     diagnosticsToolsDumped({{"sent", true}}));
        } else {
            QCOMPARE(keysOf(result), QStringList({"success", "error", "diagnostics"}));
            QVERIFY(!result.at("error").get<std::string>().empty());
        }
        QCOMPARE(result.at("success").get<bool>(), status == 200);
        QCOMPARE(diagnosticsToolsDumped(result.at("diagnostics")),
                 diagnosticsToolsDumped(diagnostics));
    }

    void versionText_data()
    {
        QTest::addColumn<bool>("readFails");
        QTest::addColumn<QString>("display");

        QTest::newRow("read") << false << QStringLiteral("v3.4.5 (210)");
        QTest::newRow("read failed") << true << QString();
    }

    void versionText()
    {
        QFETCH(bool, readFails);
        QFETCH(QString, display);
        auto fail = std::make_shared<bool>(readFails);
        AppVersion::resetForTesting([fail] {
            if (*fail) {
                throw std::runtime_error("package information unreadable");
            }
            return AppVersion::PackageInfo{QStringLiteral("3.4.5"), QStringLiteral("210")};
        });
        QCOMPARE(AppVersion::displayString(), QString());

        QVERIFY(settle(AppVersion::initialize())->done);
        QCOMPARE(AppVersion::displayString(), display);
        QCOMPARE(AppVersion::isInitialized(), !readFails);

        // A failed read is tried again by the next call.
        *fail = false;
        QVERIFY(settle(AppVersion::initialize())->done);
        QCOMPARE(AppVersion::displayString(), QStringLiteral("v3.4.5 (210)"));
    }

    void webviewReset_data()
    {
        QTest::addColumn<bool>("exists");

        QTest::newRow("folder with cookies and storage") << true;
        QTest::newRow("no folder") << false;
    }

    void webviewReset()
    {
        QFETCH(bool, exists);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath(QStringLiteral("EBWebView"));
        if (exists) {
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/Default/Local Storage")));
            QFile cookies(folder + QStringLiteral("/Default/Cookies"));
            QVERIFY(cookies.open(QIODevice::WriteOnly));
            cookies.write("session=old-account");
        }
        WindowsAuthWebviewReset::setDataFolder(folder);

        const auto done = settle(WindowsAuthWebviewReset::clear());
        QVERIFY(done->done);
        QVERIFY(!done->error);
        QVERIFY(!QDir(folder).exists());
        QVERIFY(QDir(dir.path()).exists());
    }

    void webviewResetOnThisPlatformDeletesNothing()
    {
#ifdef Q_OS_WIN
        QSKIP("The Windows web view keeps its data in the temporary folder");
#else
        // The sign-in window's profile is off the record here: the temporary folder's
        // "EBWebView" is not its data, whoever put it there.
        const QString planted = QDir::tempPath() + QStringLiteral("/EBWebView");
        QVERIFY(QDir().mkpath(planted));
        QFile file(planted + QStringLiteral("/keep.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QCOMPARE(WindowsAuthWebviewReset::dataFolder(), QString());
        const auto done = settle(WindowsAuthWebviewReset::clear());
        QVERIFY(done->done);
        QVERIFY(!done->error);
        const bool kept = QFileInfo::exists(planted + QStringLiteral("/keep.txt"));
        QDir(planted).removeRecursively();
        QVERIFY(kept);
#endif
    }

    void webviewResetNeverFollowsALink_data()
    {
        QTest::addColumn<bool>("folderIsTheLink");
        QTest::newRow("the folder itself is a planted link") << true;
        QTest::newRow("a link inside the folder") << false;
    }

    void webviewResetNeverFollowsALink()
    {
        QFETCH(bool, folderIsTheLink);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString outside = dir.filePath(QStringLiteral("Documents"));
        QVERIFY(QDir().mkpath(outside + QStringLiteral("/notes")));
        QFile precious(outside + QStringLiteral("/notes/precious.txt"));
        QVERIFY(precious.open(QIODevice::WriteOnly));
        precious.write("keep me");
        precious.close();

        const QString folder = dir.filePath(QStringLiteral("EBWebView"));
        if (folderIsTheLink) {
            QVERIFY(QFile::link(outside, folder));
        } else {
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/Default")));
            QVERIFY(QFile::link(outside, folder + QStringLiteral("/Default/planted")));
        }
        WindowsAuthWebviewReset::setDataFolder(folder);

        const auto done = settle(WindowsAuthWebviewReset::clear());
        QVERIFY(done->done);
        QVERIFY(!done->error);
        QVERIFY(QFileInfo::exists(outside + QStringLiteral("/notes/precious.txt")));
        QCOMPARE(QFileInfo(folder).isSymLink(), folderIsTheLink);
        QCOMPARE(QFileInfo::exists(folder), folderIsTheLink);
    }
};

KELD_TEST(TestDiagnosticsTools);
#include "tst_diagnostics_tools.moc"
