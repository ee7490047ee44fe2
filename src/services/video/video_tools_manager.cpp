#include "services/video/video_tools_manager.h"

#include "utils/console.h"

QCoro::Task<void> VideoToolsManager::checkForUpdate()
{
    debugPrint(QStringLiteral("[VideoToolsManager] No local video tools installed; nothing to update"));
    co_return;
}
