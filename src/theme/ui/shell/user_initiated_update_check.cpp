#include "theme/ui/shell/user_initiated_update_check.h"

#include "services/update_service.h"

#include <QWidget>

QCoro::Task<void> runUserInitiatedUpdateCheck(QWidget* context)
{
    Q_UNUSED(context);
    co_await UpdateService::instance().checkForUpdate();
}
