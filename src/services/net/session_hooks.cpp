#include "services/net/session_hooks.h"

#include "models/session_context.h"
#include "services/app_wide/service_locator.h"
#include "services/app_wide/ui_bridge.h"
#include "services/net/dio_client.h"
#include "services/platform/notification_service.h"
#include "services/rest/auth/auth_service.h"
#include "services/rest/auth/x_link_hijack_guard.h"
#include "services/rest/connections/oauth_connection_service.h"

#include <QLatin1String>
#include <QMap>

#include <optional>

namespace {

// Nothing happens while the root is not mounted or when the user backs out at the X warning;
// "Reconnected" once the consent came back a success and the root is still shown. Failures
// reach the client, which logs them.
QCoro::Task<void> reconnectLapsedAccount(QString provider)
{
    auto& ui = UiBridge::instance();
    if (!ui.isRootMounted()) {
        co_return;
    }
    const bool proceed = co_await XLinkHijackGuard::guardOrProceed(nullptr, provider);
    if (!proceed) {
        co_return;
    }
    const auto result = co_await OAuthConnectionService::connect(provider);
    if (result.value(QStringLiteral("status")) == QLatin1String("success") && ui.isRootMounted()) {
        ui.showToast(UiBridge::Toast{QStringLiteral("Reconnected")});
    }
}

} // namespace

void installSessionHooks()
{
    AuthService::setDeviceRegistration([]() -> QCoro::Task<void> {
        co_await ServiceLocator::instance().notificationService().registerDevice();
    });
    DioClient::setSessionHooks({
        .refreshSessionContext = []() -> QCoro::Task<void> {
            co_await ServiceLocator::instance().authService().fetchSessionContextWithRetry(1);
        },
        .sessionContext = []() -> std::optional<SessionContext> {
            return ServiceLocator::instance().authService().sessionContext();
        },
        .signOut = [](QString reason) -> QCoro::Task<void> {
            co_await ServiceLocator::instance().authService().signOut(std::move(reason));
        },
        .reconnectAccount = &reconnectLapsedAccount,
    });
}
