#include "services/platform/update_service.h"

#include "utils/console.h"
#include "utils/log_categories.h"

#include <exception>

UpdateService& UpdateService::instance()
{
    static UpdateService* service = new UpdateService;
    return *service;
}

QCoro::Task<void> UpdateService::checkForUpdate()
{
    ++m_checks;
    debugPrint(lcMain(),
               QStringLiteral("[UpdateService] No update manifest configured; skipping check"));
    co_return;
}

void UpdateService::setManifestCheck(ManifestCheck check)
{
    m_manifestCheck = std::move(check);
}

QCoro::Task<UpdateCheckOutcome> UpdateService::checkForUpdateUserInitiated()
{
    if (!m_manifestCheck) {
        co_await checkForUpdate();
    } else {
        const ManifestCheck check = m_manifestCheck;
        try {
            co_await check();
        } catch (const std::exception& failure) {
            debugPrint(lcMain(), QStringLiteral("[UpdateService] Update check failed: ") +
                                     QString::fromUtf8(failure.what()));
            co_return UpdateCheckOutcome::error;
        } catch (...) {
            debugPrint(lcMain(), QStringLiteral("[UpdateService] Update check failed"));
            co_return UpdateCheckOutcome::error;
        }
    }
    co_return m_available ? UpdateCheckOutcome::available : UpdateCheckOutcome::upToDate;
}

void UpdateService::publishCheckResult(std::optional<UpdateInfo> available, bool required)
{
    if (available != m_available) {
        m_available = std::move(available);
        Q_EMIT availableUpdateChanged();
    }
    if (required && !m_required) {
        m_required = true;
        Q_EMIT updateRequiredChanged(true);
    }
}

QCoro::Task<void> UpdateService::triggerDesktopUpdate()
{
    ++m_triggers;
    co_await startDownloadAndPrepare();
}

QCoro::Task<void> UpdateService::startDownloadAndPrepare()
{
    if (!m_available || m_progress.phase == UpdatePhase::downloading) {
        co_return;
    }
    ++m_downloadStarts;
    if (!m_available->download) {
        debugPrint(
            lcMain(),
            QStringLiteral("[UpdateService] No installer for this platform; nothing to download"));
        co_return;
    }
    debugPrint(lcMain(),
               QStringLiteral("[UpdateService] Installer download is not available in this build"));
    co_return;
}

void UpdateService::restartToUpdate()
{
    ++m_restarts;
    // This build never prepares an installer.
    debugPrint(lcMain(),
               QStringLiteral("[UpdateService] No prepared installer; nothing to install"));
}

void UpdateService::setProgress(const UpdateProgress& progress)
{
    if (progress == m_progress) {
        return;
    }
    m_progress = progress;
    Q_EMIT progressChanged();
}

void UpdateService::resetForTesting()
{
    m_checks = 0;
    m_triggers = 0;
    m_downloadStarts = 0;
    m_restarts = 0;
    m_manifestCheck = {};
    if (m_available) {
        m_available.reset();
        Q_EMIT availableUpdateChanged();
    }
    if (m_required) {
        m_required = false;
        Q_EMIT updateRequiredChanged(false);
    }
    setProgress({});
}
