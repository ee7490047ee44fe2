#pragma once

// Installs the HTTP client's session hooks (DioClient::SessionHooks): the session context of
// the delegation headers, its re-read after a stale-context 403 and the forced sign-out go to
// the locator's AuthService; the toast's reconnection goes to OAuthConnectionService. Also
// AuthService's device registration, which goes to the locator's NotificationService. The
// client never includes the services that send through it, nor AuthService the locator that
// owns it; only this installer knows both sides. Call
// once at start-up before the first request (tests: before the first test); calling again
// installs the same hooks. UI thread only.
void installSessionHooks();
