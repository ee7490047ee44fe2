#pragma once

#include "models/update_check_outcome.h"
#include "models/update_info.h"
#include "models/update_progress.h"

#include <QObject>

#include <qcorotask.h>

#include <functional>
#include <optional>

// The desktop self-update service. Stand-in until the update checker lands: it knows no
// manifest, so a check finds nothing, and it downloads nothing (the installer is Windows-only).
// What a manifest check finds is published through publishCheckResult(), which the checker will
// call; the checker installs itself through setManifestCheck().
class UpdateService final : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static UpdateService& instance();

    // Started without awaiting at start and on every return to the foreground.
    QCoro::Task<void> checkForUpdate();

    [[nodiscard]] int checksRun() const { return m_checks; }

    // The newest version a check found, or none.
    [[nodiscard]] const std::optional<UpdateInfo>& availableUpdate() const { return m_available; }
    // Raised when the manifest's minimum supported version is above the running one; never
    // lowered again during the run.
    [[nodiscard]] bool updateRequired() const { return m_required; }

    // The outcome of one manifest check. `required` false leaves a raised flag raised.
    void publishCheckResult(std::optional<UpdateInfo> available, bool required);

    // One manifest check: publishes what it finds through publishCheckResult() and throws when
    // the check fails.
    using ManifestCheck = std::function<QCoro::Task<void>()>;
    // An empty check restores the default, which finds nothing.
    void setManifestCheck(ManifestCheck check);

    // Checks the manifest now. available: the check succeeded and an update is held; upToDate:
    // it succeeded and none is held; error: the check failed. Never throws.
    QCoro::Task<UpdateCheckOutcome> checkForUpdateUserInitiated();

    // Runs startDownloadAndPrepare() and waits for it.
    QCoro::Task<void> triggerDesktopUpdate();
    [[nodiscard]] int triggersRun() const { return m_triggers; }

    // Downloads, verifies and prepares the available update's installer. Does nothing without
    // an available update or while a download runs; without a download descriptor it only
    // logs. Never throws; failures end in the error phase with a message.
    QCoro::Task<void> startDownloadAndPrepare();
    [[nodiscard]] int downloadStartsRun() const { return m_downloadStarts; }

    // Only in readyToInstall with a prepared installer (else it only logs): runs the installer
    // and ends the application.
    void restartToUpdate();
    [[nodiscard]] int restartsRun() const { return m_restarts; }

    [[nodiscard]] const UpdateProgress& progress() const { return m_progress; }
    // Setting the idle phase is how the notices dismiss a finished or failed download.
    void setProgress(const UpdateProgress& progress);

    // Tests only: no update, flag lowered, progress idle, default check, counters at 0.
    void resetForTesting();

Q_SIGNALS:
    void availableUpdateChanged();
    void updateRequiredChanged(bool required);
    void progressChanged();

private:
    UpdateService() = default;
    int m_checks = 0;
    int m_triggers = 0;
    int m_downloadStarts = 0;
    int m_restarts = 0;
    std::optional<UpdateInfo> m_available;
    bool m_required = false;
    UpdateProgress m_progress;
    ManifestCheck m_manifestCheck;
};
