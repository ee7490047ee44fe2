#include "services/rest/connections/oauth_link_check_service.h"

QCoro::Task<bool> OAuthLinkCheckService::willHijackTwitterOAuth()
{
    co_return false;
}
