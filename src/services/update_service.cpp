#include "services/update_service.h"

#include "utils/console.h"

UpdateService& UpdateService::instance()
{
    static UpdateService* service = new UpdateService;
    return *service;
}

QCoro::Task<void> UpdateService::checkForUpdate()
{
    ++m_checks;
    debugPrint(QStringLiteral("[UpdateService] No update manifest configured; skipping check"));
    co_return;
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
    if (!m_available || !m_available->download) {
        debugPrint(QStringLiteral("[UpdateService] No installer for this platform; nothing to download"));
        co_return;
    }
    debugPrint(QStringLiteral("[UpdateService] Installer download is not available in this build"));
    co_return;
}

void UpdateService::resetForTesting()
{
    m_checks = 0;
    m_triggers = 0;
    m_available.reset();
    if (m_required) {
        m_required = false;
        Q_EMIT updateRequiredChanged(false);
    }
}
