#pragma once

#include "services/media/video_tools_manifest.h"
#include "utils/single_flight.h"

#include <QPointer>
#include <QString>
#include <QUrl>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class HttpAccess;
class HttpCancelToken;

// The encoder tools (ffmpeg and ffprobe) that the program downloads for itself on the platforms
// that have no system build: each build is fetched from the download host into a temporary
// folder of the tools root, every file checked against the SHA-256 the manifest gives, and the
// finished folder renamed into place; older builds are then removed. Installs run only when the
// user asks for them (ensureTools); one runs at a time. Process-wide, UI thread only.
class VideoToolsManager final {
public:
    [[nodiscard]] static VideoToolsManager& instance();

    // A fraction from 0 to 1 that never goes down.
    using Progress = std::function<void(double fraction)>;
    // The bytes of all files of the build, told once before the download when above 0.
    using Size = std::function<void(qint64 totalBytes)>;

    // "ffmpeg.exe" and "ffprobe.exe" on Windows, "ffmpeg" and "ffprobe" elsewhere.
    [[nodiscard]] static QString ffmpegFileName();
    [[nodiscard]] static QString ffprobeFileName();
    // The folder without one trailing "/" or "\", then "/" and the name.
    [[nodiscard]] static QString joinPath(const QString& folder, const QString& name);
    // The part after the last "/" or "\" (all of it when there is none).
    [[nodiscard]] static QString basename(const QString& path);
    // "windows-x64", "linux-x64", "macos-arm64", …: the folder of the manifest on the host.
    [[nodiscard]] static QString platformArch();

    // The folder "video-tools" in the application data folder.
    [[nodiscard]] QString toolsRoot() const;
    // The newest complete build: a folder of the tools root, not a temporary one (".tmp-…"),
    // holding both tools; the one modified last wins.
    [[nodiscard]] std::optional<QString> installedToolsDir() const;
    // The name of that folder.
    [[nodiscard]] std::optional<QString> installedBuild() const;

    // Nothing when a build is installed (no request, no callback). Otherwise fetches the
    // manifest, tells the size, then downloads and installs the build. A call made while an
    // install runs waits for that install and shares its outcome (its own callbacks and token
    // are not used). Throws VideoToolsException or VideoToolsCancelledException.
    QCoro::Task<void> ensureTools(std::shared_ptr<HttpCancelToken> cancelToken, Progress onProgress,
                                  Size onSize);

    // The start-up check: when a build is installed and the manifest names another one, says
    // so in the log. It installs nothing (installs start only from the user). Never throws.
    static QCoro::Task<void> checkForUpdate();

    // The manifest address: the download host, "/video-tools/", platformArch(), "/latest.json".
    [[nodiscard]] QUrl manifestUrl() const;
    // The current manifest, or nothing when it cannot be had (failures are logged).
    QCoro::Task<std::optional<VideoToolsManifest>> fetchManifest();
    // Downloads and verifies every file of the manifest into a temporary folder and swaps it in
    // for the build of that name. On failure the temporary folder is removed and any earlier
    // build stays as it was. Throws VideoToolsException or VideoToolsCancelledException; a
    // failure to create the tools root or the temporary folder reaches the caller as it is.
    QCoro::Task<void> downloadAndInstall(VideoToolsManifest manifest, Progress onProgress = {},
                                         std::shared_ptr<HttpCancelToken> cancelToken = {});

    // Tests only: another tools root and download host; an empty text restores the real one.
    void setToolsRootForTesting(const QString& folder);
    void setDownloadHostForTesting(const QString& baseUrl);

    VideoToolsManager(const VideoToolsManager&) = delete;
    VideoToolsManager& operator=(const VideoToolsManager&) = delete;
    ~VideoToolsManager();

private:
    VideoToolsManager();

    QCoro::Task<void> fetchAndInstall(std::shared_ptr<HttpCancelToken> cancelToken,
                                      Progress onProgress, Size onSize);
    [[nodiscard]] HttpAccess& network();
    void cleanupOtherBuilds(const QString& root, const QString& keep) const;

    QString m_rootOverride;
    QString m_hostOverride;
    QPointer<HttpAccess> m_network;
    SingleFlight<void> m_install;
};
