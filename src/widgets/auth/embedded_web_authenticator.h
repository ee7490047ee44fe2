#pragma once

#include "services/web_authenticator.h"

#include <QString>

// The web-authentication facility of the desktop: runs each sign-in in a WebAuthWindow, modal to
// the application. Installed by the start-up; UI thread only.
class EmbeddedWebAuthenticator final : public WebAuthenticator {
public:
    // Registers the callback scheme with the web engine. Must run before the application object
    // is created; the navigation check catches the scheme without it, but the engine then
    // treats it as an external protocol.
    static void registerCallbackScheme(const QString& scheme);

    QCoro::Task<QUrl> authenticate(QUrl address, WebAuthOptions options) override;
};
