#include "widgets/dashboard/dashboard_editing.h"

#include "state/dashboard_config_view_model.h"
#include "widgets/common/context_utils.h"

#include <QWidget>

#include <stdexcept>

namespace DashboardEditing {

namespace {
namespace DashboardEditingLocal {
QPointer<DashboardConfigViewModel>& appConfigSlot()
{
    static QPointer<DashboardConfigViewModel> slot;
    return slot;
}

struct AppSources {
    std::function<QSet<QString>()> registeredModules;
    std::shared_ptr<const HomeCardRequests> requests;
};

AppSources& appSources()
{
    static AppSources sources;
    return sources;
}
} // namespace DashboardEditingLocal
} // namespace

void setAppConfig(DashboardConfigViewModel* config)
{
    DashboardEditingLocal::appConfigSlot() = config;
}

DashboardConfigViewModel* appConfig()
{
    return DashboardEditingLocal::appConfigSlot().data();
}

void setAppSources(std::function<QSet<QString>()> registeredModules,
                   std::shared_ptr<const HomeCardRequests> requests)
{
    DashboardEditingLocal::appSources() = {std::move(registeredModules), std::move(requests)};
}

Options completed(Options options, QWidget* context)
{
    if (!options.config) {
        options.config = appConfig();
    }
    if (!options.showMessage) {
        QPointer<QWidget> guard(context);
        options.showMessage = [guard](const QString& message) {
            if (guard) {
                ContextUtils::safeShowSnackBar(guard.data(), message);
            }
        };
    }
    if (!options.registeredModules) {
        options.registeredModules = DashboardEditingLocal::appSources().registeredModules;
    }
    if (!options.requests) {
        options.requests = DashboardEditingLocal::appSources().requests;
    }
    return options;
}

} // namespace DashboardEditing
