#include "services/platform/update_service.h"

#include "config/env_config.h"
#include "services/media/tool_download.h"
#include "services/platform/app_version.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/http_access.h"
#include "utils/log_categories.h"
#include "utils/owner_only_files.h"
#include "utils/sha256_digest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <exception>
#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

void updateLog(const QString& text)
{
    debugPrint(lcMain(), QStringLiteral("[UpdateService] ") + text);
}

const QString kStillRunningMessage = QStringLiteral(
    "Quobel Keld was still running, so the update could not be installed. Close it completely "
    "\u2014 or restart your PC \u2014 and try again.");
const QString kVerificationFailed = QStringLiteral("File verification failed. Please try again.");
const QString kDownloadFailed = QStringLiteral("Download failed. Please try again.");
const QString kCouldNotStart = QStringLiteral("Couldn't start the installer. Please try again.");
const QString kApplyFailed =
    QStringLiteral("Something went wrong while applying the update. Please try again.");

QString phaseText(UpdatePhase phase)
{
    switch (phase) {
    case UpdatePhase::idle:
        return QStringLiteral("UpdatePhase.idle");
    case UpdatePhase::downloading:
        return QStringLiteral("UpdatePhase.downloading");
    case UpdatePhase::readyToInstall:
        return QStringLiteral("UpdatePhase.readyToInstall");
    case UpdatePhase::installing:
        return QStringLiteral("UpdatePhase.installing");
    case UpdatePhase::error:
        return QStringLiteral("UpdatePhase.error");
    }
    return {};
}

bool isWindowsKey(const QString& key)
{
    return key.startsWith(QLatin1String("windows"));
}

// A text value that may be absent or null; any other type fails the whole check.
std::optional<QString> optionalText(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return std::nullopt;
    }
    if (!found->is_string()) {
        throw std::runtime_error(std::string("\"") + key + "\" is not a text");
    }
    return QString::fromStdString(found->get<std::string>());
}

struct ManifestReading {
    QString version;
    QString minSupported;
    std::optional<QString> notes;
    // The running platform's entry, when the manifest has one (an object).
    bool hasPlatformEntry = false;
    std::optional<UpdateDownload> download;
    QString offeredVersion;
};

// Reads the manifest for the platform `key`; throws on a value of the wrong type.
ManifestReading readManifestJson(const Json& manifest, const QString& key)
{
    if (!manifest.is_object()) {
        throw std::runtime_error("the manifest is not a JSON object");
    }
    ManifestReading reading;
    reading.version = optionalText(manifest, "version").value_or(QString());
    reading.minSupported = optionalText(manifest, "minSupported").value_or(QString());
    reading.notes = optionalText(manifest, "notes");
    reading.offeredVersion = reading.version;
    const auto platforms = manifest.find("platforms");
    if (platforms == manifest.end() || !platforms->is_object()) {
        return reading;
    }
    const auto entry = platforms->find(key.toStdString());
    if (entry == platforms->end() || !entry->is_object()) {
        return reading;
    }
    reading.hasPlatformEntry = true;
    const auto nested = entry->find("update");
    const Json& source = nested != entry->end() && nested->is_object() ? *nested : *entry;
    const QString url = optionalText(source, "url").value_or(QString());
    const QString sha256 = optionalText(source, "sha256").value_or(QString());
    if (!url.isEmpty() && !sha256.isEmpty()) {
        reading.download = UpdateDownload{url, sha256};
    }
    const auto platformVersion = entry->find("version");
    if (platformVersion != entry->end() && !platformVersion->is_null()) {
        if (platformVersion->is_string()) {
            const QString text = QString::fromStdString(platformVersion->get<std::string>());
            if (!text.isEmpty()) {
                reading.offeredVersion = text;
            }
        } else if (reading.download) {
            throw std::runtime_error("the platform's \"version\" is not a text");
        }
    }
    return reading;
}

// Whether `address` has the scheme, host and port of the update host the manifest is read from.
bool isOnUpdateHost(const QUrl& address)
{
    const QUrl host(EnvConfig::updateBaseUrl());
    const auto portOf = [](const QUrl& url) {
        return url.port(url.scheme() == QLatin1String("http") ? 80 : 443);
    };
    return host.isValid() && !host.host().isEmpty() && address.scheme() == host.scheme() &&
           address.host() == host.host() && portOf(address) == portOf(host);
}

QString failureText(const std::exception& failure)
{
    if (const auto* download = dynamic_cast<const ToolDownload::Error*>(&failure)) {
        return download->text();
    }
    return QString::fromUtf8(failure.what());
}

} // namespace

UpdateService& UpdateService::instance()
{
    static UpdateService* service = new UpdateService;
    return *service;
}

UpdateService::UpdateService()
    : m_platform(defaultPlatform())
{
}

UpdateService::Platform UpdateService::defaultPlatform()
{
    Platform platform;
#ifdef Q_OS_WIN
    platform.key = QStringLiteral("windows-x64");
#else
    platform.key = QStringLiteral("linux-x64");
#endif
#ifdef Q_OS_WIN
    // Only the Windows installer leaves a marker, in the user's own temporary folder (%TEMP%);
    // elsewhere the shared temporary folder is never read for one.
    platform.temporaryFolder = QDir::tempPath();
#endif
    platform.downloadFolder =
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
        QStringLiteral("/updates");
    platform.launch = [](const QString& program, const QStringList& arguments, QString* error) {
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        if (process.startDetached()) {
            return true;
        }
        if (error) {
            *error = process.errorString();
        }
        return false;
    };
    platform.exit = [](int code) { QCoreApplication::exit(code); };
    return platform;
}

int UpdateService::semverCompare(const QString& a, const QString& b)
{
    const auto parts = [](QString text) {
        if (const qsizetype plus = text.indexOf(u'+'); plus >= 0) {
            text.truncate(plus);
        }
        if (const qsizetype dash = text.indexOf(u'-'); dash >= 0) {
            text.truncate(dash);
        }
        const QStringList pieces = text.split(u'.');
        std::array<qint64, 3> numbers{0, 0, 0};
        for (qsizetype i = 0; i < 3 && i < pieces.size(); ++i) {
            bool ok = false;
            const qint64 value = pieces.at(i).toLongLong(&ok);
            numbers[size_t(i)] = ok ? value : 0;
        }
        return numbers;
    };
    const auto left = parts(a);
    const auto right = parts(b);
    for (size_t i = 0; i < 3; ++i) {
        if (left[i] != right[i]) {
            return left[i] < right[i] ? -1 : 1;
        }
    }
    return 0;
}

QCoro::Task<void> UpdateService::checkForUpdate()
{
    ++m_checks;
    QCoro::Task<void> marker = surfaceLastUpdateFailureIfAny();
    co_await std::move(marker);
    QCoro::Task<bool> check = checkManifest();
    co_await std::move(check);
    startPeriodicChecksIfNeeded();
}

void UpdateService::setManifestCheck(ManifestCheck check)
{
    m_manifestCheck = std::move(check);
}

QCoro::Task<bool> UpdateService::checkManifest()
{
    const ManifestCheck replaced = m_manifestCheck;
    try {
        if (replaced) {
            QCoro::Task<void> check = replaced();
            co_await std::move(check);
        } else {
            QCoro::Task<bool> check = readManifest();
            if (!co_await std::move(check)) {
                co_return false;
            }
        }
    } catch (const std::exception& failure) {
        updateLog(QStringLiteral("manifest check failed: ") + failureText(failure));
        co_return false;
    } catch (...) {
        updateLog(QStringLiteral("manifest check failed"));
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> UpdateService::readManifest()
{
    QString base = EnvConfig::updateBaseUrl();
    while (base.endsWith(u'/')) {
        base.chop(1);
    }
    const QUrl address(base + QStringLiteral("/quobel/latest.json"));
    // A fresh network access for every check: nothing of an earlier one carries over.
    const std::unique_ptr<HttpAccess> network(HttpAccesses::create(nullptr));
    if (!network) {
        updateLog(QStringLiteral("manifest check failed: ") + HttpAccesses::errorText());
        co_return false;
    }
    ToolDownload::Options options;
    options.connectTimeout = kManifestTimeout;
    options.receiveTimeout = kManifestTimeout;
    // The host out of reach is the usual failure (offline, or a network that blocks it): it
    // comes back as a value, not thrown through the frames above.
    QCoro::Task<ToolDownload::Fetched> fetch =
        ToolDownload::fetchBytesOrFailure(*network, address, options, kMaxManifestBytes);
    const ToolDownload::Fetched fetched = co_await std::move(fetch);
    if (fetched.failure) {
        updateLog(QStringLiteral("manifest check failed: ") + fetched.failure->text());
        co_return false;
    }
    const QByteArray& body = fetched.body;
    if (body.isEmpty()) {
        throw std::runtime_error("the manifest reply has no body");
    }
    const Json manifest = Json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (manifest.is_discarded()) {
        throw std::runtime_error("the manifest is not JSON");
    }
    const ManifestReading reading = readManifestJson(manifest, m_platform.key);
    const QString running = AppVersion::version();
    if (running.isEmpty() || reading.version.isEmpty()) {
        throw std::runtime_error("no version to compare");
    }
    // A manifest without an entry for this platform forces nothing on it: there would be
    // nothing to install.
    if (!reading.minSupported.isEmpty() && reading.hasPlatformEntry &&
        semverCompare(running, reading.minSupported) < 0) {
        // Forced or not, only a build above the running one is offered: the required one is
        // named by the top-level version, and this platform's own version, when it gives one,
        // is the installer's.
        if (semverCompare(running, reading.version) >= 0 ||
            semverCompare(running, reading.offeredVersion) >= 0) {
            const QString refused = semverCompare(running, reading.version) >= 0
                                        ? reading.version
                                        : reading.offeredVersion;
            updateLog(QStringLiteral("refused the required update ") + refused +
                      QStringLiteral(": not above the running ") + running);
            refuseRequiredOffer(refused);
            co_return true;
        }
        publishCheckResult(UpdateInfo{reading.version, true, reading.notes, reading.download},
                           true);
        co_return true;
    }
    if (semverCompare(running, reading.offeredVersion) < 0) {
        publishCheckResult(
            UpdateInfo{reading.offeredVersion, false, reading.notes, reading.download}, false);
    }
    co_return true;
}

QCoro::Task<UpdateCheckOutcome> UpdateService::checkForUpdateUserInitiated()
{
    QCoro::Task<bool> check = checkManifest();
    const bool checked = co_await std::move(check);
    if (!checked) {
        co_return UpdateCheckOutcome::error;
    }
    co_return m_available ? UpdateCheckOutcome::available : UpdateCheckOutcome::upToDate;
}

void UpdateService::publishCheckResult(std::optional<UpdateInfo> available, bool required)
{
    if (required && !m_required) {
        const bool wasWithoutNewer = requiredWithoutNewerBuild();
        m_required = true;
        Q_EMIT updateRequiredChanged(true);
        if (wasWithoutNewer) {
            Q_EMIT requiredWithoutNewerBuildChanged();
        }
    }
    if (available != m_available) {
        m_available = std::move(available);
        Q_EMIT availableUpdateChanged();
    }
}

void UpdateService::refuseRequiredOffer(const QString& version)
{
    if (m_refusedRequired && m_refusedVersion == version) {
        return;
    }
    m_refusedRequired = true;
    m_refusedVersion = version;
    Q_EMIT requiredWithoutNewerBuildChanged();
}

void UpdateService::continueWithoutUpdate()
{
    if (m_continuedWithoutUpdate) {
        return;
    }
    m_continuedWithoutUpdate = true;
    Q_EMIT requiredWithoutNewerBuildChanged();
}

QCoro::Task<void> UpdateService::periodicCheck()
{
    QCoro::Task<bool> check = checkManifest();
    co_await std::move(check);
}

void UpdateService::startPeriodicChecksIfNeeded()
{
    if (m_periodicTimer) {
        return;
    }
    m_periodicTimer = new QTimer(this);
    m_periodicTimer->setInterval(kPeriodicCheck);
    connect(m_periodicTimer, &QTimer::timeout, this,
            [this] { AsyncErrors::detach(periodicCheck()); });
    m_periodicTimer->start();
}

std::optional<std::chrono::milliseconds> UpdateService::periodicCheckInterval() const
{
    if (!m_periodicTimer) {
        return std::nullopt;
    }
    return m_periodicTimer->intervalAsDuration();
}

QCoro::Task<void> UpdateService::surfaceLastUpdateFailureIfAny()
{
    if (m_platform.temporaryFolder.isEmpty()) {
        co_return;
    }
    const QString path = m_platform.temporaryFolder + u'/' + kFailureMarkerName;
    // Read on the interface thread at start, so only a small regular file of this user's, never
    // through a link and never waiting on a pipe; anything else there is left alone.
    const std::optional<QByteArray> bytes =
        OwnerOnlyFiles::readOwnRegularFile(path, kMaxFailureMarkerBytes);
    if (!bytes) {
        co_return;
    }
    QString reason;
    const Json content = Json::parse(bytes->constBegin(), bytes->constEnd(), nullptr, false);
    if (content.is_object()) {
        const auto found = content.find("reason");
        if (found != content.end() && found->is_string()) {
            reason = QString::fromStdString(found->get<std::string>());
        }
    }
    if (!QFile::remove(path)) {
        // A marker that cannot be removed would be reported on every check.
        co_return;
    }
    const QString message =
        reason == QLatin1String("app_running")
            ? kStillRunningMessage
            : QStringLiteral("Couldn't finish installing the update automatically. Download "
                             "the latest build from ") +
                  EnvConfig::downloadPageUrl() + u'.';
    setProgress({UpdatePhase::error, std::nullopt, message});
}

QCoro::Task<void> UpdateService::triggerDesktopUpdate()
{
    ++m_triggers;
    QCoro::Task<void> download = startDownloadAndPrepare();
    co_await std::move(download);
}

QString UpdateService::installerPath() const
{
    return m_platform.downloadFolder + QStringLiteral("/keld-update-installer") +
           (isWindowsKey(m_platform.key) ? QStringLiteral(".exe") : QString());
}

QCoro::Task<void> UpdateService::startDownloadAndPrepare()
{
    if (!m_available || m_progress.phase == UpdatePhase::downloading) {
        co_return;
    }
    ++m_downloadStarts;
    if (!m_available->download) {
        updateLog(QStringLiteral("the manifest has no platform descriptor; download skipped"));
        co_return;
    }
    const UpdateDownload download = *m_available->download;
    setProgress({UpdatePhase::downloading, 0.0, std::nullopt});
    // Named by us, in a folder of the user's own: never after the address, never where another
    // user could put a file of theirs first.
    const QString path = installerPath();
    bool started = false;
    try {
        const QUrl address(download.url);
        if (!ToolDownload::isSecureAddress(address)) {
            throw std::runtime_error("the installer address is not https");
        }
        // The manifest names the digest it is checked against, so the installer comes from the
        // manifest's own host and nowhere else.
        if (!isOnUpdateHost(address)) {
            throw std::runtime_error("the installer is not on the update host");
        }
        if (!QDir().mkpath(m_platform.downloadFolder) ||
            !QFile::setPermissions(m_platform.downloadFolder, QFileDevice::ReadOwner |
                                                                  QFileDevice::WriteOwner |
                                                                  QFileDevice::ExeOwner)) {
            throw std::runtime_error("the download folder cannot be made private");
        }
        if (QFile::exists(path) && !QFile::remove(path)) {
            throw std::runtime_error("an earlier installer cannot be removed");
        }
        started = true;
        const std::unique_ptr<HttpAccess> network(HttpAccesses::create(nullptr));
        if (!network) {
            throw std::runtime_error(HttpAccesses::errorText().toStdString());
        }
        ToolDownload::Options options;
        options.connectTimeout = kDownloadConnectTimeout;
        options.receiveTimeout = kDownloadReceiveTimeout;
        // The fraction follows the reports with a known total; the others are ignored.
        options.onProgress = [this](qint64 received, qint64 total) {
            if (total <= 0 || m_progress.phase != UpdatePhase::downloading) {
                return;
            }
            setProgress({UpdatePhase::downloading,
                         std::clamp(double(received) / double(total), 0.0, 1.0), std::nullopt});
        };
        QCoro::Task<QString> fetch =
            ToolDownload::fetchToFile(*network, address, path, options, kMaxInstallerBytes);
        const QString digest = co_await std::move(fetch);
        const QString expected = download.sha256.toLower();
        if (digest != expected) {
            QFile::remove(path);
            setProgress({UpdatePhase::error, std::nullopt, kVerificationFailed});
            updateLog(QStringLiteral("sha256 mismatch: got ") + digest +
                      QStringLiteral(", expected ") + expected);
            co_return;
        }
        // Made runnable only once its digest matched.
        if (!QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner)) {
            throw std::runtime_error("the installer cannot be made runnable");
        }
        updateLog(QStringLiteral("Download verified: ") + path);
        m_preparedInstaller = path;
        m_preparedDigest = expected;
        updateLog(QStringLiteral("update artifact ready at ") + path + QStringLiteral(" (") +
                  m_platform.key + u')');
        setProgress({UpdatePhase::readyToInstall, std::nullopt, std::nullopt});
    } catch (const std::exception& failure) {
        if (started) {
            QFile::remove(path);
        }
        setProgress({UpdatePhase::error, std::nullopt, kDownloadFailed});
        updateLog(QStringLiteral("startDownloadAndPrepare failed: ") + failureText(failure));
    }
}

QCoro::Task<void> UpdateService::restartToUpdate()
{
    ++m_restarts;
    if (!m_preparedInstaller) {
        updateLog(QStringLiteral("restartToUpdate: no prepared installer \u2014 no-op."));
        co_return;
    }
    if (m_progress.phase != UpdatePhase::readyToInstall) {
        updateLog(QStringLiteral("restartToUpdate: phase is ") + phaseText(m_progress.phase) +
                  QStringLiteral(", expected readyToInstall \u2014 no-op."));
        co_return;
    }
    const QString path = *m_preparedInstaller;
    const bool windows = isWindowsKey(m_platform.key);
    setProgress({UpdatePhase::installing, std::nullopt, std::nullopt});
    updateLog(QStringLiteral("restartToUpdate: starting apply on ") +
              (windows ? QStringLiteral("windows") : QStringLiteral("linux")) +
              QStringLiteral(", artifact=") + path);
    try {
        // The file is hashed again just before it runs: nothing may have replaced it since.
        QCoro::Task<std::optional<QString>> hashing = Sha256Digest::ofFile(path);
        const std::optional<QString> digest = co_await std::move(hashing);
        if (!digest || *digest != m_preparedDigest) {
            updateLog(QStringLiteral("restartToUpdate: the installer changed after it was "
                                     "verified; not starting it."));
            setProgress({UpdatePhase::error, std::nullopt, kVerificationFailed});
            co_return;
        }
        const QStringList arguments = windows ? QStringList{QStringLiteral("/S")} : QStringList{};
        const QString step =
            windows ? QStringLiteral("_applyWindows: ") : QStringLiteral("_applyLinux: ");
        updateLog(step + QStringLiteral("launching ") + path +
                  (windows ? QStringLiteral(" /S") : QString()));
        QString error;
        if (!m_platform.launch(path, arguments, &error)) {
            updateLog(step + QStringLiteral("Process.start failed: ") + error);
            setProgress({UpdatePhase::error, std::nullopt, kCouldNotStart});
            co_return;
        }
        updateLog(step + QStringLiteral("installer launched, exiting."));
        m_platform.exit(0);
    } catch (const std::exception& failure) {
        updateLog(QStringLiteral("restartToUpdate: unexpected error: ") +
                  QString::fromUtf8(failure.what()));
        setProgress({UpdatePhase::error, std::nullopt, kApplyFailed});
    }
}

void UpdateService::setProgress(const UpdateProgress& progress)
{
    if (progress == m_progress) {
        return;
    }
    m_progress = progress;
    Q_EMIT progressChanged();
}

void UpdateService::setPlatformForTesting(Platform platform)
{
    m_platform = std::move(platform);
}

void UpdateService::resetForTesting()
{
    m_checks = 0;
    m_triggers = 0;
    m_downloadStarts = 0;
    m_restarts = 0;
    m_manifestCheck = {};
    m_platform = defaultPlatform();
    m_preparedInstaller.reset();
    m_preparedDigest.clear();
    delete m_periodicTimer;
    m_periodicTimer = nullptr;
    if (m_available) {
        m_available.reset();
        Q_EMIT availableUpdateChanged();
    }
    if (m_required) {
        m_required = false;
        Q_EMIT updateRequiredChanged(false);
    }
    if (m_refusedRequired || m_continuedWithoutUpdate) {
        m_refusedRequired = false;
        m_continuedWithoutUpdate = false;
        m_refusedVersion.clear();
        Q_EMIT requiredWithoutNewerBuildChanged();
    }
    setProgress({});
}
