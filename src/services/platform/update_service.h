#pragma once

#include "models/update_check_outcome.h"
#include "models/update_info.h"
#include "models/update_progress.h"

#include <QObject>
#include <QStringList>

#include <qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

// The desktop self-update service: reads the update manifest from the update host, offers a
// newer build and forces one when the running build is below the lowest supported version,
// downloads this platform's installer and verifies its SHA-256 digest, and on request starts it
// and ends the program. An offer, forced or not, is only ever of a build above the running one,
// and its installer only ever comes from the update host. An installer that could not finish
// leaves a marker file behind (on Windows), which the next check turns into an error message
// once. One instance for the run; UI thread only.
//
// The manifest and the installer are fetched on network accesses of the service's own: no
// bearer token, brand or client-type header, and never the shared client's error toasts.
class UpdateService final : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static UpdateService& instance();

    // What the service needs of the machine; tests replace it.
    struct Platform {
        // The manifest's platform entry this build reads: "windows-x64" or "linux-x64".
        QString key;
        // Where the installer leaves its failure marker: the user's own temporary folder on
        // Windows; empty (no marker is looked for) where no installer of ours writes one.
        QString temporaryFolder;
        // A folder of this user's own that the installer is downloaded into.
        QString downloadFolder;
        // Starts `program` detached with `arguments`; false, with `error` set, when it cannot.
        std::function<bool(const QString& program, const QStringList& arguments, QString* error)>
            launch;
        // Ends the program with `code`.
        std::function<void(int code)> exit;
    };
    [[nodiscard]] static Platform defaultPlatform();

    static constexpr std::chrono::milliseconds kManifestTimeout{8000};
    static constexpr std::chrono::milliseconds kDownloadConnectTimeout{30000};
    static constexpr std::chrono::milliseconds kDownloadReceiveTimeout{600000};
    static constexpr std::chrono::milliseconds kPeriodicCheck{4LL * 60 * 60 * 1000};
    static constexpr qint64 kMaxManifestBytes = 1024 * 1024;
    static constexpr qint64 kMaxFailureMarkerBytes = 64 * 1024;
    static constexpr qint64 kMaxInstallerBytes = 4LL * 1024 * 1024 * 1024;
    static inline const QString kFailureMarkerName = QStringLiteral("quobel_update_failed.json");

    // -1, 0 or 1 as `a` is below, equal to or above `b`: build ("+") and pre-release ("-")
    // labels are cut off, then the first three dot-separated numbers compared (missing or
    // unreadable ones count 0).
    [[nodiscard]] static int semverCompare(const QString& a, const QString& b);

    // Surfaces a failure marker, checks the manifest, then starts the four-hourly check.
    // Started without awaiting at start and on every return to the foreground.
    QCoro::Task<void> checkForUpdate();

    [[nodiscard]] int checksRun() const { return m_checks; }

    // The update a check found, or none. Once set it stays offered for the rest of the run.
    [[nodiscard]] const std::optional<UpdateInfo>& availableUpdate() const { return m_available; }
    // Raised when the manifest's minimum supported version is above the running one and it
    // offers a build above the running one; never lowered again during the run.
    [[nodiscard]] bool updateRequired() const { return m_required; }
    // Raised when the manifest's minimum supported version is above the running one but the
    // build it offers is not above it (refused: nothing newer can be installed), until
    // continueWithoutUpdate(); never while a required update is held.
    [[nodiscard]] bool requiredWithoutNewerBuild() const
    {
        return m_refusedRequired && !m_required && !m_continuedWithoutUpdate;
    }
    // The version of that refused offer; empty when there is none.
    [[nodiscard]] const QString& refusedRequiredVersion() const { return m_refusedVersion; }
    // The user goes on with the running build for the rest of the run.
    void continueWithoutUpdate();

    // What one manifest check found. `required` false leaves a raised flag raised.
    void publishCheckResult(std::optional<UpdateInfo> available, bool required);

    // Tests only: replaces the manifest check (it publishes through publishCheckResult() and
    // throws when it fails); an empty check restores the real one.
    using ManifestCheck = std::function<QCoro::Task<void>()>;
    void setManifestCheck(ManifestCheck check);

    // Checks the manifest now. available: the check succeeded and an update is held; upToDate:
    // it succeeded and none is held; error: the check failed. Never throws.
    QCoro::Task<UpdateCheckOutcome> checkForUpdateUserInitiated();

    // Runs startDownloadAndPrepare() and waits for it.
    QCoro::Task<void> triggerDesktopUpdate();
    [[nodiscard]] int triggersRun() const { return m_triggers; }

    // Downloads and verifies the available update's installer. Does nothing without an
    // available update or while a download runs; without a download descriptor it only logs.
    // Never throws; failures end in the error phase with a message.
    QCoro::Task<void> startDownloadAndPrepare();
    [[nodiscard]] int downloadStartsRun() const { return m_downloadStarts; }

    // Only in readyToInstall with a verified installer (else it only logs): checks the
    // installer's digest once more, starts it and ends the program. Never throws.
    QCoro::Task<void> restartToUpdate();
    [[nodiscard]] int restartsRun() const { return m_restarts; }

    [[nodiscard]] const UpdateProgress& progress() const { return m_progress; }
    // Setting the idle phase is how the notices dismiss a finished or failed download.
    void setProgress(const UpdateProgress& progress);

    // The verified installer on disk, once a download has been verified.
    [[nodiscard]] const std::optional<QString>& preparedInstallerPath() const
    {
        return m_preparedInstaller;
    }
    // The interval of the repeating check once it runs.
    [[nodiscard]] std::optional<std::chrono::milliseconds> periodicCheckInterval() const;

    void setPlatformForTesting(Platform platform);
    // Tests only: no update, flag lowered, progress idle, no prepared installer, no periodic
    // check, the real manifest check and platform, counters at 0.
    void resetForTesting();

Q_SIGNALS:
    void availableUpdateChanged();
    void updateRequiredChanged(bool required);
    // requiredWithoutNewerBuild() or refusedRequiredVersion() changed.
    void requiredWithoutNewerBuildChanged();
    void progressChanged();

private:
    UpdateService();

    // One manifest check; false when it failed (logged), with no state changed then.
    QCoro::Task<bool> checkManifest();
    // False when the manifest could not be fetched (logged); throws when what came is no
    // usable manifest.
    QCoro::Task<bool> readManifest();
    QCoro::Task<void> surfaceLastUpdateFailureIfAny();
    void startPeriodicChecksIfNeeded();
    QCoro::Task<void> periodicCheck();
    [[nodiscard]] QString installerPath() const;
    // A required offer of a build not above the running one, refused.
    void refuseRequiredOffer(const QString& version);

    int m_checks = 0;
    int m_triggers = 0;
    int m_downloadStarts = 0;
    int m_restarts = 0;
    std::optional<UpdateInfo> m_available;
    bool m_required = false;
    bool m_refusedRequired = false;
    bool m_continuedWithoutUpdate = false;
    QString m_refusedVersion;
    UpdateProgress m_progress;
    ManifestCheck m_manifestCheck;
    Platform m_platform;
    std::optional<QString> m_preparedInstaller;
    // The digest the prepared installer was verified against.
    QString m_preparedDigest;
    QTimer* m_periodicTimer = nullptr;
};
