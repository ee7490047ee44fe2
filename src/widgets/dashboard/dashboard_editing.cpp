#include "widgets/dashboard/dashboard_editing.h"

#include "services/service_locator.h"
#include "state/dashboard/widget_orchestrator.h"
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
        options.registeredModules = []() -> QSet<QString> {
            try {
                return ServiceLocator::instance().widgetOrchestrator().registeredProviderModuleIds();
            } catch (const std::logic_error&) {
                return {};
            }
        };
    }
    return options;
}

} // namespace DashboardEditing
