#pragma once

#include <qcorotask.h>

// Whether an installed X app would take over the OAuth link of the X consent page. No app can
// take over a link on the desktop: always false.
class OAuthLinkCheckService final {
public:
    [[nodiscard]] static QCoro::Task<bool> willHijackTwitterOAuth();

    OAuthLinkCheckService() = delete;
};
