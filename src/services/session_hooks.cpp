#include "services/session_hooks.h"

#include "models/session_context.h"
#include "services/auth_service.h"
#include "services/dio_client.h"
#include "services/notification_service.h"
#include "services/oauth_connection_service.h"
#include "services/service_locator.h"
#include "services/ui_bridge.h"
#include "services/x_link_hijack_guard.h"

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
    if (result.value(QStringLiteral("status")) == QLatin1String("success") &&
        ui.isRootMounted()) {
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
