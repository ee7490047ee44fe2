#include "services/media/video_tools_manager.h"

#include "services/media/tool_download.h"
#include "services/media/video_tool_errors.h"
#include "services/net/http_request.h"
#include "utils/console.h"
#include "utils/http_access.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"
#include "utils/settled.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>

namespace {

using Json = nlohmann::ordered_json;

constexpr std::chrono::milliseconds kVtManifestTimeout{8000};
constexpr std::chrono::milliseconds kVtFileConnectTimeout{30000};
constexpr std::chrono::milliseconds kVtFileReceiveTimeout{300000};
// One file from the request to its last byte, however steadily it trickles in.
constexpr std::chrono::milliseconds kVtFileTotalTimeout{30 * 60 * 1000};
// The notice is a licence text of a few kilobytes.
constexpr qint64 kVtMaxNoticeBytes = 64 * 1024;
// A manifest is a few hundred bytes; anything this large is not one.
constexpr qint64 kVtMaxManifestBytes = 1024 * 1024;
const QString kVtTempPrefix = QStringLiteral(".tmp-");

const QString kVtReachFailure =
    QStringLiteral("Couldn't reach the download. Please check your connection and try again.");
const QString kVtDigestFailure = QStringLiteral("The download didn't check out. Please try again.");
const QString kVtDownloadFailure = QStringLiteral("Download failed. Please try again.");

// Folders of the tools root are the user's alone to change: the tools in them are run.
constexpr QFile::Permissions kVtFolderPermissions =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser |
    QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
constexpr QFile::Permissions kVtToolPermissions = kVtFolderPermissions;

QString vtExecutableName(const QString& base)
{
#ifdef Q_OS_WIN
    return base + QStringLiteral(".exe");
#else
    return base;
#endif
}

bool vtIsTempName(const QString& name)
{
    return name.startsWith(kVtTempPrefix);
}

// The local name of a manifest file: on Windows ".exe" is added to a name without it.
QString vtLocalName(const QString& name)
{
#ifdef Q_OS_WIN
    if (!name.toLower().endsWith(QLatin1String(".exe"))) {
        return name + QStringLiteral(".exe");
    }
#endif
    return name;
}

void vtDeleteQuietly(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.exists() && info.isDir() && !info.isSymLink()) {
        QDir(folder).removeRecursively();
    }
}

// The direct sub-folders of the tools root, links left out (removing through a link would
// reach outside the root).
QFileInfoList vtSubfolders(const QString& root)
{
    return QDir(root).entryInfoList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
}

bool vtHasBothTools(const QString& folder)
{
    const QFileInfo ffmpeg(
        VideoToolsManager::joinPath(folder, VideoToolsManager::ffmpegFileName()));
    if (!ffmpeg.isFile()) {
        return false;
    }
    return QFileInfo(VideoToolsManager::joinPath(folder, VideoToolsManager::ffprobeFileName()))
        .isFile();
}

bool vtDigestMatches(const QString& actual, const QString& expected)
{
    return actual.compare(expected.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

VideoToolsManager::VideoToolsManager() = default;
VideoToolsManager::~VideoToolsManager() = default;

VideoToolsManager& VideoToolsManager::instance()
{
    static VideoToolsManager manager;
    return manager;
}

QString VideoToolsManager::ffmpegFileName()
{
    return vtExecutableName(QStringLiteral("ffmpeg"));
}

QString VideoToolsManager::ffprobeFileName()
{
    return vtExecutableName(QStringLiteral("ffprobe"));
}

QString VideoToolsManager::joinPath(const QString& folder, const QString& name)
{
    QString base = folder;
    if (base.endsWith(u'/') || base.endsWith(u'\\')) {
        base.chop(1);
    }
    return base + u'/' + name;
}

QString VideoToolsManager::basename(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return cut < 0 ? path : path.mid(cut + 1);
}

QString VideoToolsManager::platformArch()
{
    static const QString name = [] {
        QString os = QSysInfo::kernelType();
#if defined(Q_OS_WIN)
        os = QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
        os = QStringLiteral("macos");
#endif
        QString arch = QSysInfo::currentCpuArchitecture();
        if (arch == QLatin1String("x86_64")) {
            arch = QStringLiteral("x64");
        }
        return os + u'-' + arch;
    }();
    return name;
}

QString VideoToolsManager::toolsRoot() const
{
    if (!m_rootOverride.isEmpty()) {
        return m_rootOverride;
    }
    return joinPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                    QStringLiteral("video-tools"));
}

std::optional<QString> VideoToolsManager::installedToolsDir() const
{
    const QString root = toolsRoot();
    if (!QFileInfo(root).isDir()) {
        return std::nullopt;
    }
    std::optional<QFileInfo> newest;
    for (const QFileInfo& entry : vtSubfolders(root)) {
        if (vtIsTempName(entry.fileName()) || !vtHasBothTools(entry.filePath())) {
            continue;
        }
        if (!newest || entry.lastModified() > newest->lastModified()) {
            newest = entry;
        }
    }
    if (!newest) {
        return std::nullopt;
    }
    return newest->filePath();
}

std::optional<QString> VideoToolsManager::installedBuild() const
{
    const std::optional<QString> dir = installedToolsDir();
    if (!dir) {
        return std::nullopt;
    }
    return basename(*dir);
}

QUrl VideoToolsManager::manifestUrl() const
{
    QString host = m_hostOverride.isEmpty() ? QStringLiteral(KELD_DOWNLOADS_URL) : m_hostOverride;
    while (host.endsWith(u'/')) {
        host.chop(1);
    }
    return QUrl(host + QStringLiteral("/video-tools/") + platformArch() +
                QStringLiteral("/latest.json"));
}

HttpAccess& VideoToolsManager::network()
{
    if (!m_network) {
        // Owned by the application, so that it goes before the application does.
        m_network = HttpAccesses::create(QCoreApplication::instance());
        if (!m_network) {
            throw ToolDownload::Error(false, HttpAccesses::errorText());
        }
    }
    return *m_network;
}

QCoro::Task<void> VideoToolsManager::ensureTools(std::shared_ptr<HttpCancelToken> cancelToken,
                                                 Progress onProgress, Size onSize)
{
    if (installedToolsDir()) {
        co_return;
    }
    // Started in a statement of its own: this compiler destroys the temporaries of a co_await
    // expression twice, here the callable that holds copies of the callbacks.
    QCoro::Task<void> install = m_install.run([this, cancelToken, onProgress, onSize] {
        return fetchAndInstall(cancelToken, onProgress, onSize);
    });
    co_await std::move(install);
}

QCoro::Task<void> VideoToolsManager::fetchAndInstall(std::shared_ptr<HttpCancelToken> cancelToken,
                                                     Progress onProgress, Size onSize)
{
    const std::optional<VideoToolsManifest> manifest = co_await fetchManifest();
    if (!manifest) {
        throw VideoToolsException(kVtReachFailure);
    }
    const qint64 total = manifest->totalBytes();
    if (total > 0 && onSize) {
        onSize(total);
    }
    co_await downloadAndInstall(*manifest, std::move(onProgress), std::move(cancelToken));
}

QCoro::Task<std::optional<VideoToolsManifest>> VideoToolsManager::fetchManifest()
{
    ToolDownload::Options options;
    options.connectTimeout = kVtManifestTimeout;
    options.receiveTimeout = kVtManifestTimeout;
    options.totalTimeout = kVtManifestTimeout;
    QByteArray bytes;
    try {
        bytes = co_await ToolDownload::fetchBytes(network(), manifestUrl(), options,
                                                  kVtMaxManifestBytes);
    } catch (const ToolDownload::Error& error) {
        debugPrint(lcArtifacts(), QStringLiteral("[VideoTools] ") +
                                      QStringLiteral("manifest fetch failed: ") + error.text());
        co_return std::nullopt;
    }
    if (bytes.trimmed().isEmpty()) {
        co_return std::nullopt;
    }
    const Json json = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        debugPrint(lcArtifacts(),
                   QStringLiteral("[VideoTools] ") +
                       QStringLiteral("manifest fetch failed: the reply is not a JSON object"));
        co_return std::nullopt;
    }
    try {
        co_return VideoToolsManifest::fromJson(json);
    } catch (const JsonReadError& error) {
        debugPrint(lcArtifacts(), QStringLiteral("[VideoTools] ") +
                                      QStringLiteral("manifest fetch failed: ") + error.message());
    }
    co_return std::nullopt;
}

QCoro::Task<void>
VideoToolsManager::downloadAndInstall(VideoToolsManifest manifest, Progress onProgress,
                                      std::shared_ptr<HttpCancelToken> cancelToken)
{
    // Checked again here, before any path is made from them: a manifest may come from
    // elsewhere than fromJson.
    bool safe = VideoToolsManifest::isSafeName(manifest.build) && !vtIsTempName(manifest.build);
    for (const VideoToolsFile& file : manifest.files) {
        safe = safe && VideoToolsManifest::isSafeName(file.name);
    }
    if (!safe || manifest.files.isEmpty()) {
        debugPrint(
            lcArtifacts(),
            QStringLiteral("[VideoTools] ") +
                QStringLiteral("install refused: the manifest names an unsafe folder or file"));
        throw VideoToolsException(kVtDigestFailure);
    }
    for (const VideoToolsFile& file : manifest.files) {
        if (!VideoToolsManifest::isDownloadable(file)) {
            debugPrint(
                lcArtifacts(),
                QStringLiteral("[VideoTools] ") +
                    QStringLiteral("install refused: a file without a size or an https address"));
            throw VideoToolsException(kVtDigestFailure);
        }
    }

    const QString root = toolsRoot();
    if (!QDir().mkpath(root) || !QFile::setPermissions(root, kVtFolderPermissions)) {
        throw std::runtime_error("Couldn't create the video tools folder.");
    }
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    const QString stamp = QString::number(qint64(micros.count()));
    const QString temp = joinPath(root, kVtTempPrefix + manifest.build + u'-' + stamp);
    if (!QDir().mkdir(temp) || !QFile::setPermissions(temp, kVtFolderPermissions)) {
        throw std::runtime_error("Couldn't create the video tools download folder.");
    }

    auto settlingFailure = settle([&]() -> QCoro::Task<void> {
        HttpAccess& net = network();
        const qint64 total = manifest.totalBytes();
        // One received count per file; shared with the download's progress handler.
        struct Counts {
            QList<qint64> received;
            double reported = -1;
        };
        const auto counts = std::make_shared<Counts>();
        counts->received.fill(0, manifest.files.size());
        const auto report = [counts, total, onProgress] {
            if (!onProgress || total <= 0) {
                return;
            }
            qint64 sum = 0;
            for (const qint64 part : counts->received) {
                sum += part;
            }
            const double fraction = std::clamp(double(sum) / double(total), 0.0, 1.0);
            if (fraction > counts->reported) {
                counts->reported = fraction;
                onProgress(fraction);
            }
        };
        report();
        for (qsizetype i = 0; i < manifest.files.size(); ++i) {
            const VideoToolsFile file = manifest.files.at(i);
            const QString path = joinPath(temp, vtLocalName(file.name));
            ToolDownload::Options options;
            options.connectTimeout = kVtFileConnectTimeout;
            options.receiveTimeout = kVtFileReceiveTimeout;
            options.totalTimeout = kVtFileTotalTimeout;
            options.cancelToken = cancelToken;
            options.onReceived = [counts, report, i](qint64 received) {
                counts->received[i] = received;
                report();
            };
            const QString digest = co_await ToolDownload::fetchToFile(net, QUrl(file.url), path,
                                                                      options, file.sizeBytes);
            if (QFileInfo(path).size() != file.sizeBytes) {
                debugPrint(
                    lcArtifacts(),
                    QStringLiteral("[VideoTools] ") +
                        QStringLiteral("%1 is shorter than the manifest says").arg(file.name));
                throw VideoToolsException(kVtDigestFailure);
            }
            if (!vtDigestMatches(digest, file.sha256)) {
                throw VideoToolsException(kVtDigestFailure);
            }
            if (!QFile::setPermissions(path, kVtToolPermissions)) {
                throw std::runtime_error("Couldn't make a downloaded tool executable.");
            }
        }
        if (manifest.notice && !ToolDownload::isSecureAddress(QUrl(*manifest.notice))) {
            debugPrint(lcArtifacts(),
                       QStringLiteral("[VideoTools] ") +
                           QStringLiteral("NOTICE.txt skipped (non-fatal): not an https address"));
        } else if (manifest.notice) {
            const QString notice = joinPath(temp, QStringLiteral("NOTICE.txt"));
            try {
                ToolDownload::Options options;
                options.connectTimeout = kVtFileConnectTimeout;
                options.receiveTimeout = kVtFileReceiveTimeout;
                options.totalTimeout = kVtFileReceiveTimeout;
                co_await ToolDownload::fetchToFile(net, QUrl(*manifest.notice), notice, options,
                                                   kVtMaxNoticeBytes);
            } catch (const std::exception& error) {
                // No part of a notice stays beside the tools.
                QFile::remove(notice);
                debugPrint(lcArtifacts(),
                           QStringLiteral("[VideoTools] ") +
                               QStringLiteral("NOTICE.txt download failed (non-fatal): ") +
                               QString::fromUtf8(error.what()));
            }
        }

        // The swap: the old build is moved aside, not deleted, until the new one is in place,
        // so that a failed rename leaves the old build installed.
        const QString buildDir = joinPath(root, manifest.build);
        QString aside;
        const QFileInfo existing(buildDir);
        if (existing.exists() || existing.isSymLink()) {
            aside = joinPath(root, kVtTempPrefix + QStringLiteral("old-") + manifest.build + u'-' +
                                       stamp);
            if (!QDir().rename(buildDir, aside)) {
                throw std::runtime_error("Couldn't move the installed build aside.");
            }
        }
        if (!QDir().rename(temp, buildDir)) {
            if (!aside.isEmpty()) {
                QDir().rename(aside, buildDir);
            }
            throw std::runtime_error("Couldn't move the new build into place.");
        }
        report();
        if (onProgress && total > 0 && counts->reported < 1.0) {
            counts->reported = 1.0;
            onProgress(1.0);
        }
    });
    const std::exception_ptr failure = (co_await std::move(settlingFailure)).failure;
    if (!failure) {
        cleanupOtherBuilds(root, manifest.build);
        co_return;
    }
    vtDeleteQuietly(temp);
    try {
        std::rethrow_exception(failure);
    } catch (const ToolDownload::Error& error) {
        if (error.cancelled()) {
            throw VideoToolsCancelledException();
        }
        debugPrint(lcArtifacts(), QStringLiteral("[VideoTools] ") +
                                      QStringLiteral("download failed: ") + error.text());
        throw VideoToolsException(kVtDownloadFailure);
    } catch (const VideoToolError&) {
        throw;
    } catch (const std::exception& error) {
        debugPrint(lcArtifacts(), QStringLiteral("[VideoTools] ") +
                                      QStringLiteral("install failed: ") +
                                      QString::fromUtf8(error.what()));
        throw VideoToolsException(kVtDownloadFailure);
    } catch (...) {
        debugPrint(lcArtifacts(), QStringLiteral("[VideoTools] ") +
                                      QStringLiteral("install failed: unknown error"));
        throw VideoToolsException(kVtDownloadFailure);
    }
}

void VideoToolsManager::cleanupOtherBuilds(const QString& root, const QString& keep) const
{
    for (const QFileInfo& entry : vtSubfolders(root)) {
        if (entry.fileName() == keep) {
            continue;
        }
        if (!QDir(entry.filePath()).removeRecursively()) {
            debugPrint(
                lcArtifacts(),
                QStringLiteral("[VideoTools] ") +
                    QStringLiteral("old-build cleanup failed (non-fatal): couldn't remove ") +
                    entry.fileName());
            return;
        }
    }
}

QCoro::Task<void> VideoToolsManager::checkForUpdate()
{
    try {
        VideoToolsManager& manager = instance();
        const std::optional<QString> installed = manager.installedBuild();
        if (!installed) {
            co_return;
        }
        const std::optional<VideoToolsManifest> manifest = co_await manager.fetchManifest();
        if (!manifest || manifest->build == *installed) {
            co_return;
        }
        debugPrint(lcArtifacts(), QStringLiteral("[VideoTools] ") +
                                      QStringLiteral("update available: ") + *installed +
                                      QStringLiteral(" -> ") + manifest->build +
                                      QStringLiteral(" (installed only when the user asks)"));
    } catch (const std::exception& error) {
        debugPrint(lcArtifacts(), QStringLiteral("[VideoTools] ") +
                                      QStringLiteral("checkForUpdate failed: ") +
                                      QString::fromUtf8(error.what()));
    }
}

void VideoToolsManager::setToolsRootForTesting(const QString& folder)
{
    m_rootOverride = folder;
}

void VideoToolsManager::setDownloadHostForTesting(const QString& baseUrl)
{
    m_hostOverride = baseUrl;
}
