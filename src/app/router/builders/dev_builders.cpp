#include "app/router/builders/dev_builders.h"

#include "pages/dev/fcm_debug_page.h"
#include "pages/dev/strategy_card_gallery_page.h"
#include "services/app_wide/service_locator.h"
#include "state/dev/push_diagnostics_controller.h"
#include "state/navigation_sink.h"

using namespace Qt::Literals::StringLiterals;

QWidget* buildStrategyCardGalleryPage(const RouterState& state)
{
    Q_UNUSED(state);
    return new StrategyCardGalleryPage;
}

QWidget* buildFCMDebugPage(const RouterState& state)
{
    Q_UNUSED(state);
    PushDiagnosticsController::Inputs inputs;
    inputs.notifications = &ServiceLocator::instance().notificationService();
    return new FCMDebugPage(
        {.controller = std::make_unique<PushDiagnosticsController>(std::move(inputs)),
         .go = [](const QString& location) { NavigationSink::instance().go(location); }});
}
