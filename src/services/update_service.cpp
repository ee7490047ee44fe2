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
