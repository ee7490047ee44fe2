#pragma once

#include "services/platform/web_authenticator.h"

#include <QString>

// The web-authentication facility of the desktop: runs each sign-in in a window of the web
// module, modal to the application. Installed by the start-up; UI thread only.
class EmbeddedWebAuthenticator final : public WebAuthenticator {
public:
    // Registers the callback scheme with the web engine when the web module loads, before its
    // first view; the navigation check catches the scheme without it, but the engine then
    // treats it as an external protocol. Loads nothing; may run before the application object.
    static void registerCallbackScheme(const QString& scheme);

    // Fails as unavailable when the web module cannot be loaded.
    QCoro::Task<QUrl> authenticate(QUrl address, WebAuthOptions options) override;
};
