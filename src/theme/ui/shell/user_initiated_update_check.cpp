#include "theme/ui/shell/user_initiated_update_check.h"

#include "services/platform/update_service.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"

#include <QPointer>
#include <QWidget>

QCoro::Task<void> runUserInitiatedUpdateCheck(QWidget* context)
{
    // The menu that asked may be rebuilt away during the check; its window stays.
    QPointer<QWidget> alive(context ? context->window() : nullptr);
    const UpdateCheckOutcome outcome =
        co_await UpdateService::instance().checkForUpdateUserInitiated();
    if (!alive) {
        co_return;
    }
    switch (outcome) {
    case UpdateCheckOutcome::available:
        // The progress card shows the download; no toast of its own.
        AsyncErrors::detach(UpdateService::instance().triggerDesktopUpdate());
        break;
    case UpdateCheckOutcome::upToDate:
        showSuccess(alive, QStringLiteral("You're on the latest version."));
        break;
    case UpdateCheckOutcome::error:
        showError(alive, QStringLiteral("Couldn't check for updates."),
                  QStringLiteral("Please try again."));
        break;
    }
}
