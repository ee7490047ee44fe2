#include "services/rest/auth/x_link_hijack_guard.h"

#include "services/rest/connections/oauth_link_check_service.h"

QCoro::Task<bool> XLinkHijackGuard::guardOrProceed(QObject*, QString provider)
{
    if (provider.toLower() == QLatin1String("twitter")) {
        // On the desktop no app takes over the link, so there is nothing to warn about and the
        // answer cannot stop the flow.
        (void)co_await OAuthLinkCheckService::willHijackTwitterOAuth();
    }
    co_return true;
}
