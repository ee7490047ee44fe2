#pragma once

#include "services/net/dio_exception.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"

#include <QString>

#include <qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class HttpTransport;
class HttpAccess;
class SessionContext;

// The four hosts of the service.
enum class MicroserviceHost { api, auth, ai, sm };

// The one HTTP client of the program. Every request to the four hosts goes through request():
// it is logged, signed with the bearer token and the delegation headers, and every failure
// passes the error hook (toasts, token refresh and resend, forced sign-out) before it reaches
// the caller as a DioException. Process-wide, UI thread only.
class DioClient final {
public:
    // Relative paths resolve against this host.
    static constexpr MicroserviceHost defaultHost = MicroserviceHost::api;

    [[nodiscard]] static DioClient& instance();

    // A client of its own whose requests go to `transport`, never to the network, made with
    // default options: no base address, hooks, log lines, headers, token handling or toasts (it
    // is never initialised). Its replies are read as the shared client reads the network's.
    [[nodiscard]] static std::shared_ptr<DioClient>
    overTransport(std::shared_ptr<HttpTransport> transport);

    // Configures the client once; later calls do nothing.
    static QCoro::Task<void> init();
    [[nodiscard]] static bool isInitialized();

    // The text to request: an absolute address (http, https, ws, wss in any case) unchanged;
    // otherwise the path with a leading "/", alone for the default host (the client's base
    // address completes it) or after the host's base address.
    [[nodiscard]] static QString url(const QString& path, MicroserviceHost host = defaultHost);
    [[nodiscard]] static QString baseUrlFor(MicroserviceHost host);

    // Sends the request through the hooks. Answers a reply with a status in 200..299 (or the
    // reply of the resend after a refresh); throws DioException otherwise.
    [[nodiscard]] QCoro::Task<HttpResponse> request(HttpRequest request);

    // True when the access token is valid for at least 10 more seconds, or was refreshed.
    [[nodiscard]] QCoro::Task<bool> ensureValidToken();
    // True when no readable expiry is stored or it is less than 10 s ahead.
    [[nodiscard]] QCoro::Task<bool> isAccessTokenExpired();
    // The single-flight refresh: concurrent callers share one "/auth/refresh" and its outcome.
    [[nodiscard]] QCoro::Task<bool> attemptTokenRefresh();
    // Deletes the three token entries; never fails.
    [[nodiscard]] QCoro::Task<void> clearAllTokens();
    // The forced sign-out: one at a time, later triggers while one runs are dropped.
    [[nodiscard]] QCoro::Task<void> handleTokenExpiration(QString reason, QString path);
    [[nodiscard]] bool isLogoutInProgress() const;

    // The network access of the client, for the few callers with their own connections. Made on
    // the first call, which loads the network module; throws when that cannot be loaded.
    [[nodiscard]] HttpAccess& network();

    // The client's time-outs for requests that set none (120 s each once init() has run).
    static constexpr std::chrono::milliseconds kDefaultTimeout{120000};

    // The session behaviour the client needs from the services that send through it (the session
    // service, the account connections), which it must not reach itself. installSessionHooks()
    // installs them at start-up. Process-wide: they outlive resetForTesting().
    struct SessionHooks {
        // Reads the session context again after a 403 that names a stale one (one retry). A
        // failure is logged and dropped.
        std::function<QCoro::Task<void>()> refreshSessionContext;
        // The cached session context, for the delegation headers.
        std::function<std::optional<SessionContext>()> sessionContext;
        // The full sign-out of the forced sign-out. A failure makes the client delete the
        // tokens itself.
        std::function<QCoro::Task<void>(QString reason)> signOut;
        // The "Reconnect" action of the lapsed-connection toast: connects the provider's
        // account again. A failure is logged and dropped.
        std::function<QCoro::Task<void>(QString provider)> reconnectAccount;
    };
    // Replaces every hook. Unset members: no session context, no reconnection, and for the
    // sign-out the client deletes the tokens itself.
    static void setSessionHooks(SessionHooks hooks);

    // Tests only: a fresh client (not initialised, no pending refresh, no sign-out running).
    // Every request of the old client must have finished.
    static void resetForTesting();

    // Tests only: stand-ins for the session service, which the client otherwise reaches through
    // the installed SessionHooks. Unset members keep the installed hook. resetForTesting()
    // removes them.
    struct SessionSeams {
        // Replaces AuthService::signOut in the forced sign-out.
        std::function<QCoro::Task<void>(QString reason)> signOut;
        // Replaces AuthService::sessionContext for the delegation headers.
        std::function<std::optional<SessionContext>()> sessionContext;
    };
    static void setSessionSeamsForTesting(SessionSeams seams);
    // Tests only: the three time-outs of requests that set none, until resetForTesting().
    static void setDefaultTimeoutsForTesting(std::chrono::milliseconds limit);

    DioClient(const DioClient&) = delete;
    DioClient& operator=(const DioClient&) = delete;
    ~DioClient();

private:
    DioClient();

    [[nodiscard]] QCoro::Task<HttpResponse> send(const HttpRequest& request);
    [[nodiscard]] static QCoro::Task<HttpResponse>
    sendThroughTransport(std::shared_ptr<HttpTransport> transport, HttpRequest request);
    [[nodiscard]] QCoro::Task<void> onRequest(HttpRequest& request);
    void onResponse(const HttpRequest& request, const HttpResponse& response);
    // What the error hook made of a failure: the reply of a resend that healed it, or the error
    // the caller gets instead of the failure itself.
    struct ErrorOutcome {
        std::optional<HttpResponse> healed;
        std::optional<DioException> replacement;
    };
    // The error hook: the reply of the resend after a refresh, a replacement error, or nothing
    // (the caller gets the failure). Never throws.
    [[nodiscard]] QCoro::Task<ErrorOutcome> onError(const DioException& error);
    // The 401 rules: the reply of the resend when one healed the failure, the network error
    // when the refresh could not be answered.
    [[nodiscard]] QCoro::Task<ErrorOutcome> on401(const DioException& error);

    // How a refresh ended. Only `refused` (the service turned the refresh token down, or there
    // is none) ends the session; `unavailable` keeps every token for the next attempt.
    enum class RefreshOutcome { refreshed, refused, unavailable };
    // The outcome and the number of the flight that produced it, so that the waiters of one
    // refused flight sign out once between them.
    struct RefreshResult {
        RefreshOutcome outcome = RefreshOutcome::unavailable;
        quint64 flight = 0;
    };
    [[nodiscard]] QCoro::Task<RefreshResult> sharedRefresh();
    [[nodiscard]] QCoro::Task<RefreshResult> refreshOnce();
    void addDelegationHeaders(HttpRequest& request, const QString& fullUrl);
    [[nodiscard]] bool checkAndShowOAuthReconnect(const DioException& error);
    void showNetworkErrorMessage(const DioException& error);
    void showBrandMismatchDialog(const DioException& error);

    struct Private;
    std::unique_ptr<Private> d;
};
