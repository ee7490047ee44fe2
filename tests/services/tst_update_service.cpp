#include "support/await_task.h"
#include "support/fake_service.h"
#include "support/test_registry.h"

#include "config/env_config.h"
#include "services/platform/app_version.h"
#include "services/platform/update_service.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;

namespace {

const QByteArray kInstaller = QByteArrayLiteral("#!/bin/sh\necho installed\n");

QString digestOf(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

struct Launch {
    QString program;
    QStringList arguments;
};

} // namespace

// The self-updater against a fake update host: what a manifest offers or forces, the download
// and its digest, the installer's failure marker and the start of a verified installer.
class TestUpdateService final : public QObject {
    Q_OBJECT

private:
    FakeService m_fake;
    std::unique_ptr<QTemporaryDir> m_dir;
    QList<Launch> m_launches;
    QList<int> m_exits;
    bool m_launchWorks = true;

    UpdateService& service() { return UpdateService::instance(); }

    void setRunning(const QString& version)
    {
        AppVersion::resetForTesting([version] { return AppVersion::PackageInfo{version, "1"}; });
        TestAwait::awaitTask(AppVersion::initialize());
    }

    void serveManifest(const Json& manifest)
    {
        m_fake.on("GET", QStringLiteral("/quobel/latest.json"), Reply::json(manifest));
    }

    Json linuxEntry(const QString& sha256 = digestOf(kInstaller))
    {
        return Json{
            {"url", m_fake.url(QStringLiteral("/files/installer")).toString().toStdString()},
            {"sha256", sha256.toStdString()}};
    }

    void usePlatform(const QString& key)
    {
        UpdateService::Platform platform;
        platform.key = key;
        platform.temporaryFolder = m_dir->filePath(QStringLiteral("tmp"));
        platform.downloadFolder = m_dir->filePath(QStringLiteral("private/updates"));
        QDir().mkpath(platform.temporaryFolder);
        platform.launch = [this](const QString& program, const QStringList& arguments,
                                 QString* error) {
            m_launches.append({program, arguments});
            if (!m_launchWorks && error) {
                *error = QStringLiteral("no such program");
            }
            return m_launchWorks;
        };
        platform.exit = [this](int code) { m_exits.append(code); };
        service().setPlatformForTesting(platform);
    }

    QString markerPath() const
    {
        return m_dir->filePath(QStringLiteral("tmp/") + UpdateService::kFailureMarkerName);
    }

    UpdateCheckOutcome check()
    {
        return TestAwait::awaitTask(service().checkForUpdateUserInitiated());
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_fake.listen());
        m_dir = std::make_unique<QTemporaryDir>();
        m_launches.clear();
        m_exits.clear();
        m_launchWorks = true;
        service().resetForTesting();
        EnvConfig::setHostOverridesForTesting({.update = m_fake.baseUrl()});
        usePlatform(QStringLiteral("linux-x64"));
        m_fake.on("GET", QStringLiteral("/files/installer"), Reply::bytes(kInstaller));
        setRunning(QStringLiteral("1.4.0"));
    }

    void cleanup()
    {
        service().resetForTesting();
        EnvConfig::setHostOverridesForTesting({});
        AppVersion::resetForTesting();
        m_fake.close();
        m_fake.clearRoutes();
        m_fake.clearRequests();
    }

    void semverCompare_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("pre-release ignored") << "1.4.0"
                                             << "1.4.0-rc.2" << 0;
        QTest::newRow("build label ignored") << "1.2.3+9"
                                             << "1.2.3" << 0;
        QTest::newRow("plus cut before dash") << "1.2.3+build-7"
                                              << "1.2.3" << 0;
        QTest::newRow("short form") << "1.4"
                                    << "1.4.0" << 0;
        QTest::newRow("fourth part ignored") << "1.4.0.9"
                                             << "1.4.0.1" << 0;
        QTest::newRow("numbers not text") << "1.10.0"
                                          << "1.9.0" << 1;
        QTest::newRow("lower patch") << "1.4.0"
                                     << "1.4.1+77" << -1;
        QTest::newRow("unreadable part is 0") << "1.x.5"
                                              << "1.0.5" << 0;
    }
    void semverCompare()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(UpdateService::semverCompare(a, b), order);
        QCOMPARE(UpdateService::semverCompare(b, a), -order);
    }

    // What one manifest offers or forces on a Linux build running 1.4.0 (or 1.3.9).
    void manifestOutcome_data()
    {
        QTest::addColumn<QString>("running");
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<bool>("required");
        QTest::addColumn<bool>("downloadable");
        const auto row = [](const char* name, const char* running, const char* manifest,
                            UpdateCheckOutcome outcome, const char* offered, bool required,
                            bool downloadable) {
            QTest::newRow(name) << QString::fromLatin1(running) << QByteArray(manifest)
                                << int(outcome) << QString::fromLatin1(offered) << required
                                << downloadable;
        };
        row("release candidate of the same", "1.4.0", R"({"version": "1.4.0-rc.2"})",
            UpdateCheckOutcome::upToDate, "", false, false);
        row("newer build offered", "1.4.0", R"({"version": "1.4.1+77"})",
            UpdateCheckOutcome::available, "1.4.1+77", false, false);
        row("forced with the top-level version", "1.3.9",
            R"({"version": "1.5.0", "minSupported": "1.4.0",
                "platforms": {"linux-x64": {"version": "1.5.1", "url": "@", "sha256": "@"}}})",
            UpdateCheckOutcome::available, "1.5.0", true, true);
        row("platform version offered", "1.4.0",
            R"({"version": "1.5.0", "platforms": {"linux-x64": {"version": "1.5.1"}}})",
            UpdateCheckOutcome::available, "1.5.1", false, false);
        row("nested update object", "1.4.0",
            R"({"version": "1.5.0", "platforms": {"linux-x64": {"update": {"url": "@", "sha256": "@"}}}})",
            UpdateCheckOutcome::available, "1.5.0", false, true);
        row("update not an object", "1.4.0",
            R"({"version": "1.5.0", "platforms": {"linux-x64": {"update": 3, "url": "@", "sha256": "@"}}})",
            UpdateCheckOutcome::available, "1.5.0", false, true);
        row("only a Windows entry forces nothing here", "1.3.9",
            R"({"version": "1.5.0", "minSupported": "1.4.0",
                "platforms": {"windows-x64": {"url": "https://x/i.exe", "sha256": "ab"}}})",
            UpdateCheckOutcome::available, "1.5.0", false, false);
        row("notes a number", "1.4.0", R"({"version": "1.5.0", "notes": 3})",
            UpdateCheckOutcome::error, "", false, false);
        row("no version", "1.4.0", R"({"notes": "x"})", UpdateCheckOutcome::error, "", false,
            false);
        row("url a number", "1.4.0",
            R"({"version": "1.5.0", "platforms": {"linux-x64": {"url": 5, "sha256": "@"}}})",
            UpdateCheckOutcome::error, "", false, false);
        row("platform version of another type with a download", "1.4.0",
            R"({"version": "1.5.0", "platforms": {"linux-x64": {"version": 2, "url": "@", "sha256": "@"}}})",
            UpdateCheckOutcome::error, "", false, false);
        row("platform version of another type without one", "1.4.0",
            R"({"version": "1.5.0", "platforms": {"linux-x64": {"version": 2}}})",
            UpdateCheckOutcome::available, "1.5.0", false, false);
        row("not an object", "1.4.0", R"(["1.5.0"])", UpdateCheckOutcome::error, "", false, false);
    }
    void manifestOutcome()
    {
        QFETCH(QString, running);
        QFETCH(QByteArray, manifest);
        QFETCH(int, outcome);
        QFETCH(QString, offered);
        QFETCH(bool, required);
        QFETCH(bool, downloadable);
        setRunning(running);
        QByteArray text = manifest;
        text.replace("\"url\": \"@\"",
                     "\"url\": \"" +
                         m_fake.url(QStringLiteral("/files/installer")).toString().toUtf8() + '"');
        text.replace("\"sha256\": \"@\"", "\"sha256\": \"" + digestOf(kInstaller).toUtf8() + '"');
        serveManifest(Json::parse(text.toStdString()));
        QCOMPARE(int(check()), outcome);
        QCOMPARE(service().availableUpdate() ? service().availableUpdate()->version : QString(),
                 offered);
        QCOMPARE(service().updateRequired(), required);
        QCOMPARE(service().availableUpdate() && service().availableUpdate()->download.has_value(),
                 downloadable);
    }

    // The manifest goes out without the client's headers; an offer and a forced flag stay once
    // set, whatever later manifests say.
    void offersNeverGoBack()
    {
        setRunning(QStringLiteral("1.3.9"));
        serveManifest({{"version", "1.5.0"},
                       {"minSupported", "1.4.0"},
                       {"platforms", {{"linux-x64", linuxEntry()}}}});
        QCOMPARE(check(), UpdateCheckOutcome::available);
        QVERIFY(service().updateRequired());
        serveManifest({{"version", "1.3.9"}});
        QCOMPARE(check(), UpdateCheckOutcome::available);
        QVERIFY(service().updateRequired());
        QCOMPARE(service().availableUpdate()->version, QStringLiteral("1.5.0"));
        m_fake.on("GET", QStringLiteral("/quobel/latest.json"), Reply::empty(500));
        QCOMPARE(check(), UpdateCheckOutcome::error);
        QCOMPARE(service().availableUpdate()->version, QStringLiteral("1.5.0"));
        for (const auto& request :
             m_fake.requestsTo("GET", QStringLiteral("/quobel/latest.json"))) {
            for (const QByteArray name : {"Authorization", "X-Brand", "x-client-type"}) {
                QVERIFY2(!request.hasHeader(name), name.constData());
            }
        }
    }

    // A required offer is refused unless its build is above the running one (1.4.0): the
    // top-level version the offer names and this platform's own version, when given. Refused,
    // nothing is offered, downloaded or started, and the service says a required build was
    // refused; a newer one still verifies and starts.
    void requiredOffersOnlyOfNewerBuilds_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("platformVersion");
        QTest::addColumn<QString>("refused");
        QTest::newRow("older") << "1.3.0"
                               << ""
                               << "1.3.0";
        QTest::newRow("the running one") << "1.4.0"
                                         << ""
                                         << "1.4.0";
        QTest::newRow("the running one with a build label") << "1.4.0+12"
                                                            << ""
                                                            << "1.4.0+12";
        QTest::newRow("older installer for this platform") << "1.5.0"
                                                           << "1.3.2"
                                                           << "1.3.2";
        QTest::newRow("newer") << "1.5.0"
                               << ""
                               << "";
        QTest::newRow("newer, with a newer installer") << "1.5.0"
                                                       << "1.5.1"
                                                       << "";
    }
    void requiredOffersOnlyOfNewerBuilds()
    {
        QFETCH(QString, version);
        QFETCH(QString, platformVersion);
        QFETCH(QString, refused);
        Json entry = linuxEntry();
        if (!platformVersion.isEmpty()) {
            entry["version"] = platformVersion.toStdString();
        }
        serveManifest({{"version", version.toStdString()},
                       {"minSupported", "9.0.0"},
                       {"platforms", {{"linux-x64", entry}}}});
        QSignalSpy refusals(&service(), &UpdateService::requiredWithoutNewerBuildChanged);
        QCOMPARE(check(),
                 refused.isEmpty() ? UpdateCheckOutcome::available : UpdateCheckOutcome::upToDate);
        QCOMPARE(service().updateRequired(), refused.isEmpty());
        QCOMPARE(service().requiredWithoutNewerBuild(), !refused.isEmpty());
        QCOMPARE(service().refusedRequiredVersion(), refused);
        QCOMPARE(refusals.size(), refused.isEmpty() ? 0 : 1);
        TestAwait::awaitTask(service().triggerDesktopUpdate());
        TestAwait::awaitTask(service().restartToUpdate());
        if (!refused.isEmpty()) {
            QVERIFY(!service().availableUpdate());
            QCOMPARE(m_fake.count("GET", QStringLiteral("/files/installer")), 0);
            QVERIFY(m_launches.isEmpty());
            // The same refusal at the next check is no news; going on lowers the flag.
            QCOMPARE(check(), UpdateCheckOutcome::upToDate);
            QCOMPARE(refusals.size(), 1);
            service().continueWithoutUpdate();
            QVERIFY(!service().requiredWithoutNewerBuild());
            QCOMPARE(refusals.size(), 2);
            return;
        }
        QCOMPARE(service().availableUpdate()->version, version);
        QCOMPARE(m_launches.size(), 1);
        QCOMPARE(m_launches.first().program, *service().preparedInstallerPath());
        QCOMPARE(m_exits, QList<int>{0});
    }

    // A newer required build after a refused one blocks again, even once the user went on.
    void aNewerRequiredBuildFollowsARefusedOne()
    {
        serveManifest({{"version", "1.3.0"},
                       {"minSupported", "9.0.0"},
                       {"platforms", {{"linux-x64", linuxEntry()}}}});
        QCOMPARE(check(), UpdateCheckOutcome::upToDate);
        service().continueWithoutUpdate();
        serveManifest({{"version", "9.1.0"},
                       {"minSupported", "9.0.0"},
                       {"platforms", {{"linux-x64", linuxEntry()}}}});
        QCOMPARE(check(), UpdateCheckOutcome::available);
        QVERIFY(service().updateRequired());
        QVERIFY(!service().requiredWithoutNewerBuild());
        QCOMPARE(service().availableUpdate()->version, QStringLiteral("9.1.0"));
    }

    // The installer comes from the update host the manifest is read from, and from nowhere
    // else, forced or not: an address on another host is never asked.
    void anInstallerOnAnotherHostIsRefused_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("required");
        QTest::newRow("another port of this machine") << "@other/files/installer" << false;
        QTest::newRow("another port, required") << "@other/files/installer" << true;
        QTest::newRow("another host name")
            << "https://downloads.example.invalid/installer" << false;
        QTest::newRow("the update host over another scheme") << "@https/files/installer" << false;
    }
    void anInstallerOnAnotherHostIsRefused()
    {
        QFETCH(QString, address);
        QFETCH(bool, required);
        FakeService other;
        QVERIFY(other.listen());
        other.on("GET", QStringLiteral("/files/installer"), Reply::bytes(kInstaller));
        QUrl secure(m_fake.baseUrl());
        secure.setScheme(QStringLiteral("https"));
        address.replace(QStringLiteral("@other"), other.baseUrl())
            .replace(QStringLiteral("@https"), secure.toString());
        Json manifest{
            {"version", "1.5.0"},
            {"platforms",
             {{"linux-x64",
               {{"url", address.toStdString()}, {"sha256", digestOf(kInstaller).toStdString()}}}}}};
        if (required) {
            manifest["minSupported"] = "1.5.0";
        }
        serveManifest(manifest);
        QCOMPARE(check(), UpdateCheckOutcome::available);
        TestAwait::awaitTask(service().triggerDesktopUpdate());
        QCOMPARE(service().progress().phase, UpdatePhase::error);
        QCOMPARE(service().progress().errorMessage,
                 std::optional<QString>(QStringLiteral("Download failed. Please try again.")));
        QVERIFY(other.requests().isEmpty());
        QVERIFY(!service().preparedInstallerPath());
        TestAwait::awaitTask(service().restartToUpdate());
        QVERIFY(m_launches.isEmpty());
    }

    // A manifest that cannot be fetched fails the check, logged, and leaves an earlier offer as
    // it was; the check at start still completes and goes on checking later.
    void manifestFetchFailures_data()
    {
        QTest::addColumn<int>("failure");
        QTest::newRow("host answers 500") << 0;
        QTest::newRow("host answers 404") << 1;
        QTest::newRow("body cut short") << 2;
        QTest::newRow("body over the cap") << 3;
        QTest::newRow("connection refused") << 4;
    }
    void manifestFetchFailures()
    {
        QFETCH(int, failure);
        setRunning(QStringLiteral("1.4.0"));
        serveManifest({{"version", "1.5.0"}});
        QCOMPARE(check(), UpdateCheckOutcome::available);
        const QString path = QStringLiteral("/quobel/latest.json");
        const QByteArray manifest = R"({"version": "1.6.0"})";
        switch (failure) {
        case 0:
            m_fake.on("GET", path, Reply::empty(500));
            break;
        case 1:
            m_fake.on("GET", path, Reply::empty(404));
            break;
        case 2:
            m_fake.on("GET", path, Reply::bytes(manifest).withCutAfter(8));
            break;
        case 3:
            m_fake.on("GET", path,
                      Reply::bytes(manifest + QByteArray(UpdateService::kMaxManifestBytes, ' ')));
            break;
        default:
            m_fake.close();
        }
        QCOMPARE(check(), UpdateCheckOutcome::error);
        QCOMPARE(service().availableUpdate()->version, QStringLiteral("1.5.0"));
        QVERIFY(!service().updateRequired());
        QVERIFY(!service().periodicCheckInterval());
        TestAwait::awaitTask(service().checkForUpdate());
        QCOMPARE(service().availableUpdate()->version, QStringLiteral("1.5.0"));
        QVERIFY(service().periodicCheckInterval());
    }

    // A download goes to the private folder under our name, is verified, made runnable and
    // started with the platform's arguments; the installer request carries no client header.
    void downloadVerifyAndStart_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("linux") << "linux-x64" << QStringList{};
        QTest::newRow("windows") << "windows-x64" << QStringList{QStringLiteral("/S")};
    }
    void downloadVerifyAndStart()
    {
        QFETCH(QString, platform);
        QFETCH(QStringList, arguments);
        usePlatform(platform);
        serveManifest({{"version", "1.5.0"},
                       {"platforms",
                        {{platform.toStdString(), linuxEntry(digestOf(kInstaller).toUpper())}}}});
        QCOMPARE(check(), UpdateCheckOutcome::available);
        QSignalSpy phases(&service(), &UpdateService::progressChanged);
        TestAwait::awaitTask(service().triggerDesktopUpdate());
        QCOMPARE(service().progress().phase, UpdatePhase::readyToInstall);
        QVERIFY(phases.count() >= 2);
        const QString path = service().preparedInstallerPath().value_or(QString());
        QVERIFY(path.startsWith(m_dir->filePath(QStringLiteral("private/updates/"))));
        QVERIFY(QFileInfo(path).fileName().startsWith(QStringLiteral("keld-update-installer")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), kInstaller);
        QVERIFY(file.permissions() & QFileDevice::ExeOwner);
        QVERIFY(!(file.permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther)));
        const auto request = m_fake.requestsTo("GET", QStringLiteral("/files/installer")).last();
        QVERIFY(!request.hasHeader("Authorization"));
        TestAwait::awaitTask(service().restartToUpdate());
        QCOMPARE(m_launches.size(), 1);
        QCOMPARE(m_launches.first().program, path);
        QCOMPARE(m_launches.first().arguments, arguments);
        QCOMPARE(m_exits, QList<int>{0});
        QCOMPARE(service().progress().phase, UpdatePhase::installing);
    }

    // A digest that does not match removes the file; nothing can then be started.
    void wrongDigestDeletesTheFile()
    {
        serveManifest(
            {{"version", "1.5.0"}, {"platforms", {{"linux-x64", linuxEntry(digestOf("other"))}}}});
        QCOMPARE(check(), UpdateCheckOutcome::available);
        TestAwait::awaitTask(service().startDownloadAndPrepare());
        QCOMPARE(service().progress().phase, UpdatePhase::error);
        QCOMPARE(
            service().progress().errorMessage,
            std::optional<QString>(QStringLiteral("File verification failed. Please try again.")));
        QVERIFY(QDir(m_dir->filePath(QStringLiteral("private/updates"))).isEmpty());
        QVERIFY(!service().preparedInstallerPath());
        TestAwait::awaitTask(service().restartToUpdate());
        QVERIFY(m_launches.isEmpty());
    }

    // Failures of the download itself: the partial file goes, the message says to retry, and a
    // new download can start.
    void downloadFailures_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("status");
        QTest::newRow("500") << "/files/broken" << 500;
        QTest::newRow("cut short") << "/files/cut" << 200;
        QTest::newRow("plain http elsewhere") << "http://example.invalid/i" << 0;
    }
    void downloadFailures()
    {
        QFETCH(QString, address);
        QFETCH(int, status);
        m_fake.on("GET", QStringLiteral("/files/broken"), Reply::empty(500));
        m_fake.on("GET", QStringLiteral("/files/cut"),
                  Reply::bytes(kInstaller).withCut(FakeService::Cut::midBody));
        const QString url = address.startsWith(u'/') ? m_fake.url(address).toString() : address;
        Q_UNUSED(status);
        serveManifest(
            {{"version", "1.5.0"},
             {"platforms",
              {{"linux-x64",
                {{"url", url.toStdString()}, {"sha256", digestOf(kInstaller).toStdString()}}}}}});
        QCOMPARE(check(), UpdateCheckOutcome::available);
        TestAwait::awaitTask(service().startDownloadAndPrepare());
        QCOMPARE(service().progress().errorMessage,
                 std::optional<QString>(QStringLiteral("Download failed. Please try again.")));
        QVERIFY(!QFile::exists(
            m_dir->filePath(QStringLiteral("private/updates/keld-update-installer"))));
        // And again, once the host answers.
        m_fake.on("GET", QStringLiteral("/files/broken"), Reply::bytes(kInstaller));
        m_fake.on("GET", QStringLiteral("/files/cut"), Reply::bytes(kInstaller));
        TestAwait::awaitTask(service().startDownloadAndPrepare());
        QCOMPARE(service().progress().phase,
                 address.startsWith(u'/') ? UpdatePhase::readyToInstall : UpdatePhase::error);
    }

    // Without a descriptor nothing is fetched and the progress stays; restart refuses outside
    // readyToInstall; an installer that cannot start keeps the file and says so.
    void refusals()
    {
        serveManifest({{"version", "1.5.0"}});
        QCOMPARE(check(), UpdateCheckOutcome::available);
        TestAwait::awaitTask(service().startDownloadAndPrepare());
        QCOMPARE(service().progress(), UpdateProgress{});
        QVERIFY(m_fake.requestsTo("GET", QStringLiteral("/files/installer")).isEmpty());

        service().resetForTesting();
        usePlatform(QStringLiteral("linux-x64"));
        EnvConfig::setHostOverridesForTesting({.update = m_fake.baseUrl()});
        serveManifest({{"version", "1.5.0"}, {"platforms", {{"linux-x64", linuxEntry()}}}});
        QCOMPARE(check(), UpdateCheckOutcome::available);
        TestAwait::awaitTask(service().startDownloadAndPrepare());
        service().setProgress({UpdatePhase::downloading, 0.5, std::nullopt});
        TestAwait::awaitTask(service().restartToUpdate());
        QVERIFY(m_launches.isEmpty());
        service().setProgress({UpdatePhase::readyToInstall, std::nullopt, std::nullopt});
        m_launchWorks = false;
        TestAwait::awaitTask(service().restartToUpdate());
        QCOMPARE(m_launches.size(), 1);
        QVERIFY(m_exits.isEmpty());
        QCOMPARE(service().progress().errorMessage,
                 std::optional<QString>(
                     QStringLiteral("Couldn't start the installer. Please try again.")));
        QVERIFY(QFile::exists(*service().preparedInstallerPath()));
    }

    // An installer replaced on disk after it was verified is not started.
    void replacedInstallerIsNotStarted()
    {
        serveManifest({{"version", "1.5.0"}, {"platforms", {{"linux-x64", linuxEntry()}}}});
        QCOMPARE(check(), UpdateCheckOutcome::available);
        TestAwait::awaitTask(service().startDownloadAndPrepare());
        QFile file(*service().preparedInstallerPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
        file.write("rm -rf ~\n");
        file.close();
        TestAwait::awaitTask(service().restartToUpdate());
        QVERIFY(m_launches.isEmpty());
        QCOMPARE(service().progress().phase, UpdatePhase::error);
    }

    // The installer's marker: its message once, then the file is gone; then the check and the
    // four-hourly timer.
    void failureMarker_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("still running")
            << QByteArray(R"({"reason": "app_running"})")
            << QStringLiteral("Quobel Keld was still running, so the update could not be "
                              "installed. Close it completely \u2014 or restart your PC \u2014 "
                              "and try again.");
        QTest::newRow("invalid JSON")
            << QByteArray("{reason")
            << QStringLiteral("Couldn't finish installing the update automatically. Download "
                              "the latest build from ") +
                   EnvConfig::downloadPageUrl() + u'.';
    }
    void failureMarker()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        serveManifest({{"version", "1.4.0"}});
        QFile marker(markerPath());
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.write(content);
        marker.close();
        TestAwait::awaitTask(service().checkForUpdate());
        QCOMPARE(service().progress().phase, UpdatePhase::error);
        QCOMPARE(service().progress().errorMessage, std::optional<QString>(message));
        QVERIFY(!QFile::exists(markerPath()));
        QCOMPARE(service().periodicCheckInterval(),
                 std::optional<std::chrono::milliseconds>(std::chrono::hours(4)));
        service().setProgress({});
        TestAwait::awaitTask(service().checkForUpdate());
        QCOMPARE(service().progress(), UpdateProgress{});
        QCOMPARE(m_fake.requestsTo("GET", QStringLiteral("/quobel/latest.json")).size(), 2);
    }

    // A marker that is not a plain file of the user's (a pipe another account placed there, a
    // link) is not read and left alone: the check at start goes on at once, with no error.
    void aMarkerThatIsNoPlainFileIsLeftAlone_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("pipe") << true;
        QTest::newRow("link to a marker elsewhere") << false;
    }
    void aMarkerThatIsNoPlainFileIsLeftAlone()
    {
        QFETCH(bool, pipe);
        serveManifest({{"version", "1.4.0"}});
        if (pipe) {
            QCOMPARE(::mkfifo(QFile::encodeName(markerPath()).constData(), 0600), 0);
        } else {
            const QString elsewhere = m_dir->filePath(QStringLiteral("elsewhere.json"));
            QFile target(elsewhere);
            QVERIFY(target.open(QIODevice::WriteOnly));
            target.write(R"({"reason": "app_running"})");
            target.close();
            QVERIFY(QFile::link(elsewhere, markerPath()));
        }
        TestAwait::awaitTask(service().checkForUpdate());
        QCOMPARE(service().progress(), UpdateProgress{});
        QVERIFY(QFileInfo(markerPath()).exists() || QFileInfo(markerPath()).isSymLink());
        QCOMPARE(m_fake.requestsTo("GET", QStringLiteral("/quobel/latest.json")).size(), 1);
    }

    // Only the Windows installer leaves a marker: elsewhere the shared temporary folder is not
    // looked at, whatever lies there.
    void theSharedTemporaryFolderIsNotReadOutsideWindows()
    {
#ifdef Q_OS_WIN
        QSKIP("the marker is read from the user's own temporary folder on Windows");
#else
        UpdateService::Platform platform = UpdateService::defaultPlatform();
        QVERIFY(platform.temporaryFolder.isEmpty());
        platform.launch = [](const QString&, const QStringList&, QString*) { return false; };
        platform.exit = [](int) {};
        service().setPlatformForTesting(platform);
        const QString shared = QDir::temp().filePath(UpdateService::kFailureMarkerName);
        QFile marker(shared);
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.write(R"({"reason": "app_running"})");
        marker.close();
        serveManifest({{"version", "1.4.0"}});
        TestAwait::awaitTask(service().checkForUpdate());
        QCOMPARE(service().progress(), UpdateProgress{});
        QVERIFY(QFile::exists(shared));
        QFile::remove(shared);
#endif
    }
};

KELD_TEST(TestUpdateService);
#include "tst_update_service.moc"
