#include "services/rest/auth/auth_service.h"

#include "config/brand_config.h"
#include "models/ai_consent_status.h"
#include "services/net/dio_client.h"
#include "services/net/onboarding_http_override.h"
#include "services/net/dio_exception.h"
#include "services/net/rest_call.h"
#include "services/platform/web_authenticator.h"
#include "services/rest/auth/account_not_provisioned_exception.h"
#include "services/rest/auth/user_canceled_sign_in_exception.h"
#include "services/rest/auth/user_service.h"
#include "services/rest/knowledge/leader_profile_data.h"
#include "services/stores/data_cache.h"
#include "services/stores/file_logger.h"
#include "services/stores/preferences_store.h"
#include "services/stores/secure_store.h"
#include "services/stores/session_keys.h"
#include "utils/async_errors.h"
#include "utils/clock.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/settled.h"
#include "utils/token_expiry.h"

#include <QDateTime>
#include <QPointer>
#include <QRandomGenerator>
#include <QUrlQuery>

#include <qcorotimer.h>

#include <nlohmann/json.hpp>

#include <exception>
#include <limits>
#include <stdexcept>
#include <vector>

using nlohmann::ordered_json;

namespace {

constexpr qint64 kExpirySkewMillis = 10000;
constexpr qint64 kDefaultLifetimeSeconds = 86400;
constexpr std::chrono::milliseconds kShortTimeout{10000};
constexpr int kStateLength = 32;

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString describe(std::exception_ptr error)
{
    return AsyncErrors::describe(std::move(error));
}

// The diagnostic file's entry for a failed keychain step: "[AUTH_DIAG] <step> KEYCHAIN_ERROR: ".
RestCall::FailureLine keychainFailure(const char* step)
{
    return RestCall::FailureLine{nullptr, QStringLiteral("[AUTH_DIAG] ") + QLatin1String(step) +
                                              QStringLiteral(" KEYCHAIN_ERROR: ")}
        .inFile();
}

// A debug line of the auth category: text, then the error's what().
RestCall::FailureLine authFailure(const QString& text)
{
    return RestCall::FailureLine{&lcAuth(), text}.atDebugLevel();
}

// A call answering an outcome: reader(reply) on success; a failed reply answers its outcome and
// any other failure a network error, after the line is written.
template <typename Reader>
QCoro::Task<AuthOutcome> outcomeCall(const QString& text, HttpRequest request, Reader reader)
{
    return RestCall::recover(
        RestCall::reply(authFailure(text), std::move(request), std::move(reader)),
        [](const std::exception& error) {
            const auto* failed = dynamic_cast<const DioException*>(&error);
            return failed ? AuthOutcome::fromDioException(*failed) : AuthOutcome::networkError();
        });
}

// A call whose reply is read by no one.
QCoro::Task<void> unreadCall(const QString& text, HttpRequest request)
{
    return RestCall::reply(authFailure(text), std::move(request), [](const HttpResponse&) {});
}

// Awaits every task even when an earlier one fails, so that no store operation is left running
// unobserved; rethrows the first failure afterwards.
QCoro::Task<void> awaitAll(std::vector<QCoro::Task<void>> tasks)
{
    std::exception_ptr first;
    for (auto& task : tasks) {
        auto settling = settle([&task] { return std::move(task); });
        const std::exception_ptr failure = (co_await std::move(settling)).failure;
        if (!first) {
            first = failure;
        }
    }
    if (first) {
        std::rethrow_exception(first);
    }
}

// Only a text value is accepted; a present value of another type is a failure.
std::optional<QString> tokenText(const ordered_json& body, const char* key)
{
    const auto it = body.find(key);
    if (it == body.end() || it->is_null()) {
        return std::nullopt;
    }
    if (!it->is_string()) {
        throw std::runtime_error(std::string("\"") + key + "\" is not text");
    }
    return QString::fromStdString(it->get<std::string>());
}

qint64 lifetimeSeconds(const ordered_json& body)
{
    const auto it = body.find("expires_in");
    if (it == body.end() || it->is_null()) {
        return kDefaultLifetimeSeconds;
    }
    if (!it->is_number_integer()) {
        throw std::runtime_error("\"expires_in\" is not a whole number");
    }
    return it->get<qint64>();
}

std::optional<int> statusOf(const DioException& error)
{
    return error.statusCode();
}

AuthService::SignOutHooks& signOutHooks()
{
    static AuthService::SignOutHooks hooks;
    return hooks;
}

std::function<QCoro::Task<void>()>& deviceRegistration()
{
    static std::function<QCoro::Task<void>()> hook;
    return hook;
}

QCoro::Task<void> registerDevice()
{
    // A copy: the hook may be replaced while the registration is suspended.
    if (const auto hook = deviceRegistration()) {
        co_await hook();
    }
}

// The query value decoded; nothing when the parameter is absent.
std::optional<QString> queryValue(const QUrlQuery& query, const QString& key)
{
    if (!query.hasQueryItem(key)) {
        return std::nullopt;
    }
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

} // namespace

AuthService::AuthService(QObject* parent)
    : QObject(parent)
{
}

AuthService::~AuthService() = default;

void AuthService::setRetryDelayBaseForTesting(std::chrono::milliseconds base)
{
    m_retryDelayBase = base > std::chrono::milliseconds::zero() ? base : kRetryDelayBase;
}

void AuthService::setCurrentUser(std::optional<User> user)
{
    m_currentUser = std::move(user);
    Q_EMIT sessionChanged();
}

void AuthService::setSessionContext(std::optional<SessionContext> context)
{
    m_sessionContext = std::move(context);
    Q_EMIT sessionChanged();
}

// ---- Start -------------------------------------------------------------------------------------

QCoro::Task<void> AuthService::initialize()
{
    if (m_isInitialized) {
        co_return;
    }
    QPointer self(this);
    debugPrint(lcAuth(), QStringLiteral("[AuthService] Initializing..."));
    FileLogger::log(QStringLiteral("[AUTH_INIT] Starting initialization"));

    auto& prefs = PreferencesStore::instance();
    if (!prefs.contains(SessionKeys::migrated)) {
        FileLogger::log(QStringLiteral("[AUTH_INIT] One-time secure store migration: starting"));
        // The flag reaches the disk with the next write: the keychain's list of the keys it is to
        // remove, written before it tries any removal. A start that ends before the removals
        // are done finds them listed and retries them; the flag needs no write of its own
        // unless no such list was written.
        prefs.stageBool(SessionKeys::migrated, true);
        const RestCall::FailureLine failed{
            nullptr, QStringLiteral("[AUTH_INIT] One-time secure store migration FAILED: ")};
        auto migrating = RestCall::succeeded(
            RestCall::guarded(failed.inFile(), [] { return SecureStore::instance().removeAll(); }));
        if (co_await std::move(migrating)) {
            FileLogger::log(
                QStringLiteral("[AUTH_INIT] One-time secure store migration: complete"));
        }
        prefs.saveStaged();
    }
    if (!self) {
        co_return;
    }

    const auto stored = prefs.getString(SessionKeys::userData);
    if (!stored) {
        FileLogger::log(QStringLiteral("[AUTH_INIT] No stored user data, trying auto-login"));
        co_await tryAutoLogin();
    } else {
        FileLogger::log(QStringLiteral("[AUTH_INIT] Found stored user data"));
        auto restoring = settle([this, stored = *stored]() -> QCoro::Task<void> {
            const QByteArray text = stored.toUtf8();
            const auto json = ordered_json::parse(text.constBegin(), text.constEnd());
            User user = User::fromJson(json);
            const QString userId = user.id();
            setCurrentUser(std::move(user));
            co_await SecureStore::instance().write(SessionKeys::userId, userId);

            if (co_await isAccessTokenExpired()) {
                debugPrint(lcAuth(),
                           QStringLiteral("[AuthService] Token expired on startup, refreshing..."));
                FileLogger::log(
                    QStringLiteral("[AUTH_INIT] Token expired on startup, attempting refresh"));
                if (co_await refreshTokens()) {
                    FileLogger::log(
                        QStringLiteral("[AUTH_INIT] Token refresh succeeded on startup"));
                } else {
                    debugPrint(lcAuth(),
                               QStringLiteral("[AuthService] Token refresh failed on startup"));
                    FileLogger::log(QStringLiteral("[AUTH_INIT] Token refresh FAILED on startup"));
                }
            } else {
                FileLogger::log(QStringLiteral("[AUTH_INIT] Token not expired, skipping refresh"));
            }

            const auto context = co_await fetchSessionContextWithRetry();
            if (!context) {
                if (co_await hasValidToken()) {
                    FileLogger::log(
                        QStringLiteral("[AUTH_INIT] Session context fetch failed but token "
                                       "valid — network error on startup"));
                }
            } else {
                validateOrClearDelegationContext();
            }
        });
        if (const std::exception_ptr failure = (co_await std::move(restoring)).failure) {
            const QString error = describe(failure);
            debugPrint(lcAuth(), QStringLiteral("[AuthService] Init error: ") + error);
            FileLogger::log(QStringLiteral("[AUTH_INIT] Init error: ") + error +
                            QStringLiteral(" — clearing storage"));
            co_await clearStorage();
        }
    }
    if (!self) {
        co_return;
    }

    m_isInitialized = true;
    const QString authenticated = boolText(m_currentUser.has_value());
    debugPrint(lcAuth(),
               QStringLiteral("[AuthService] Initialized - authenticated: ") + authenticated);
    FileLogger::log(QStringLiteral("[AUTH_INIT] Complete — authenticated=") + authenticated);
}

// ---- Stored session ----------------------------------------------------------------------------

QCoro::Task<bool> AuthService::isAccessTokenExpired()
{
    // Awaited at once: the body holds references to this frame.
    auto reading = settle([&]() -> QCoro::Task<bool> {
        const auto stored = co_await SecureStore::instance().read(SessionKeys::tokenExpiresAt);
        if (!stored) {
            FileLogger::log(QStringLiteral(
                "[AUTH_DIAG] isAccessTokenExpired: expiresAtStr=NULL, assuming expired"));
            co_return true;
        }
        bool ok = false;
        const qint64 expiresAt = stored->trimmed().toLongLong(&ok);
        if (!ok) {
            throw std::runtime_error("token expiry is not a whole number");
        }
        // The range QDateTime can represent; anything outside is not a time.
        if (!QDateTime::fromMSecsSinceEpoch(expiresAt, Qt::UTC).isValid() ||
            expiresAt < std::numeric_limits<qint64>::min() + kExpirySkewMillis) {
            throw std::runtime_error("token expiry is outside the range of times");
        }
        const qint64 now = Clock::nowMillis();
        const bool expired = now > expiresAt - kExpirySkewMillis;
        FileLogger::log(QStringLiteral("[AUTH_DIAG] isAccessTokenExpired: ") + boolText(expired) +
                        QStringLiteral(" (expiresAt=") + QString::number(expiresAt) +
                        QStringLiteral(", now=") + QString::number(now) + QStringLiteral(")"));
        co_return expired;
    });
    Settled<bool> read = co_await std::move(reading);
    if (read.value) {
        co_return *read.value;
    }
    const QString error = describe(read.failure);
    FileLogger::log(QStringLiteral("[AUTH_DIAG] isAccessTokenExpired KEYCHAIN_ERROR: ") + error);
    debugPrint(lcAuth(), QStringLiteral("[AuthService] Error parsing token expiration: ") + error);
    co_return true;
}

QCoro::Task<bool> AuthService::refreshTokens()
{
    co_return co_await DioClient::instance().attemptTokenRefresh();
}

// The stored token under key, or none when the keychain fails; step names the diagnostic lines.
QCoro::Task<std::optional<QString>> readToken(QString key, const char* step)
{
    return RestCall::orElse(
        RestCall::guarded(keychainFailure(step),
                          [key, step]() -> QCoro::Task<std::optional<QString>> {
                              const auto value = co_await SecureStore::instance().read(key);
                              FileLogger::log(QStringLiteral("[AUTH_DIAG] ") + QLatin1String(step) +
                                              QStringLiteral(": present=") +
                                              boolText(value && !value->isEmpty()));
                              co_return value;
                          }),
        std::optional<QString>());
}

QCoro::Task<std::optional<QString>> AuthService::getAccessToken()
{
    return readToken(SessionKeys::accessToken, "getAccessToken");
}

QCoro::Task<std::optional<QString>> AuthService::getRefreshToken()
{
    return readToken(SessionKeys::refreshToken, "getRefreshToken");
}

QCoro::Task<void> AuthService::storeTokenPair(QString accessToken, qint64 expiresInSeconds,
                                              QString refreshToken)
{
    const qint64 expiresAt = tokenExpiresAtMillis(Clock::nowMillis(), expiresInSeconds);
    auto& store = SecureStore::instance();
    std::vector<QCoro::Task<void>> writes;
    writes.push_back(store.write(SessionKeys::accessToken, std::move(accessToken)));
    writes.push_back(store.write(SessionKeys::refreshToken, std::move(refreshToken)));
    writes.push_back(store.write(SessionKeys::tokenExpiresAt, QString::number(expiresAt)));
    auto storing =
        RestCall::guarded(keychainFailure("storeTokenPair"), awaitAll(std::move(writes)));
    co_await std::move(storing);
    FileLogger::log(QStringLiteral("[AUTH_DIAG] storeTokenPair: success expiresIn=") +
                    QString::number(expiresInSeconds) + QStringLiteral("s"));
}

QCoro::Task<void> AuthService::storeAccessTokenOnly(QString accessToken)
{
    co_await SecureStore::instance().write(SessionKeys::accessToken, std::move(accessToken));
}

QCoro::Task<void> AuthService::clearTokens()
{
    // Each removal is attempted even when another fails: a sign-out must never leave a token.
    auto& store = SecureStore::instance();
    std::vector<QCoro::Task<void>> removals;
    removals.push_back(store.remove(SessionKeys::accessToken));
    removals.push_back(store.remove(SessionKeys::refreshToken));
    removals.push_back(store.remove(SessionKeys::tokenExpiresAt));
    auto clearing = RestCall::succeeded(
        RestCall::guarded(keychainFailure("clearTokens"), awaitAll(std::move(removals))));
    if (co_await std::move(clearing)) {
        FileLogger::log(QStringLiteral("[AUTH_DIAG] clearTokens: success"));
    }
}

QCoro::Task<bool> AuthService::hasValidToken()
{
    return RestCall::orElse(
        RestCall::guarded(
            keychainFailure("_hasValidToken"),
            []() -> QCoro::Task<bool> {
                const auto token = co_await SecureStore::instance().read(SessionKeys::accessToken);
                const bool valid = token && !token->isEmpty();
                FileLogger::log(QStringLiteral("[AUTH_DIAG] _hasValidToken: ") + boolText(valid));
                co_return valid;
            }),
        false);
}

QCoro::Task<void> AuthService::saveToStorage(User user)
{
    PreferencesStore::instance().setString(SessionKeys::userData,
                                           QString::fromStdString(user.toJson().dump()));
    co_await SecureStore::instance().write(SessionKeys::userId, user.id());
}

QCoro::Task<void> AuthService::clearStorage()
{
    auto& prefs = PreferencesStore::instance();
    prefs.remove(SessionKeys::userData);
    prefs.remove(SessionKeys::lastLeaderId);
    // A copy: the hooks may be replaced while the clearing is suspended.
    if (const auto clearSessionState = signOutHooks().clearSessionState) {
        co_await clearSessionState();
    }
}

QCoro::Task<bool> AuthService::tryAutoLogin()
{
    QPointer self(this);
    const auto token = co_await getAccessToken();
    if (!token || token->isEmpty()) {
        co_return false;
    }
    bool signedIn = false;
    // No profile, or the service gone, ends the attempt with the tokens kept.
    bool stopped = false;
    // Awaited at once: the body holds references to this frame.
    auto signingIn = settle([&]() -> QCoro::Task<void> {
        auto user = co_await fetchUserProfile();
        if (!self || !user) {
            stopped = true;
            co_return;
        }
        setCurrentUser(*user);
        co_await saveToStorage(*user);
        PreferencesStore::instance().remove(SessionKeys::lastLeaderId);
        signedIn = true;
    });
    if (const std::exception_ptr failure = (co_await std::move(signingIn)).failure) {
        debugPrint(lcAuth(),
                   QStringLiteral("[AuthService] Auto-login failed: ") + describe(failure));
    } else if (stopped) {
        co_return false;
    }
    if (!signedIn) {
        co_await clearTokens();
        co_return false;
    }
    try {
        co_await registerDevice();
    } catch (...) {
    }
    co_return true;
}

QCoro::Task<std::optional<User>> AuthService::fetchUserProfile()
{
    const HttpResponse response = co_await DioClient::instance().request(
        HttpRequest::get(DioClient::url(QStringLiteral("/user/profile"), MicroserviceHost::api)));
    if (response.statusCode() != 200 || !response.hasBody()) {
        co_return std::nullopt;
    }
    const ordered_json& body = response.data();
    if (!body.is_object()) {
        throw std::runtime_error("the profile reply is not an object");
    }
    const auto user = body.find("user");
    const ordered_json& record = (user != body.end() && user->is_object()) ? *user : body;
    co_return std::optional<User>(User::fromJson(record));
}

QCoro::Task<std::optional<SessionContext>> AuthService::fetchSessionContextWithRetry(int maxRetries)
{
    QPointer self(this);
    // The caller's scope, taken before the first suspension: every try runs under it, so that
    // cancelling the scope aborts the try in flight and ends the retries.
    const std::shared_ptr<HttpCancelToken> cancel = HttpCancelToken::ambient();
    const auto token = co_await getAccessToken();
    if (!token || token->isEmpty()) {
        co_return std::nullopt;
    }
    for (int attempt = 0; attempt < maxRetries; ++attempt) {
        bool refused = false;
        std::optional<SessionContext> context;
        try {
            auto request =
                HttpRequest::get(DioClient::url(QStringLiteral("/auth/me"), MicroserviceHost::api));
            request.sendTimeout = kShortTimeout;
            request.receiveTimeout = kShortTimeout;
            request.cancelToken = cancel;
            const HttpResponse response = co_await DioClient::instance().request(request);
            const int status = response.statusCode();
            if (status == 401 || status == 403) {
                refused = true;
            } else if (status == 200 && response.data().is_object()) {
                const ordered_json& body = response.data();
                const auto envelope = body.find("status");
                const auto data = body.find("data");
                if (envelope != body.end() && envelope->is_string() &&
                    envelope->get<std::string>() == "success" && data != body.end() &&
                    !data->is_null()) {
                    context = SessionContext::fromJson(*data);
                }
            }
        } catch (const DioException& error) {
            const auto status = statusOf(error);
            refused = status && (*status == 401 || *status == 403);
        } catch (...) {
            // A reading failure of the data: a failed try like any other.
        }
        if (!self || (cancel && cancel->isCancelled())) {
            co_return std::nullopt;
        }
        if (refused) {
            co_await clearStorage();
            co_return std::nullopt;
        }
        if (context) {
            setSessionContext(*context);
            co_return context;
        }
        if (attempt + 1 < maxRetries) {
            co_await QCoro::sleepFor(m_retryDelayBase * (attempt + 1));
            if (!self) {
                co_return std::nullopt;
            }
        }
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<SessionContext>> AuthService::fetchSessionContext()
{
    co_return co_await fetchSessionContextWithRetry(1);
}

void AuthService::validateOrClearDelegationContext()
{
    auto& prefs = PreferencesStore::instance();
    try {
        const auto leaderId = prefs.getString(SessionKeys::lastLeaderId);
        if (!leaderId || leaderId->isEmpty()) {
            return;
        }
        if (m_sessionContext && m_sessionContext->teamMemberships()) {
            for (const auto& membership : *m_sessionContext->teamMemberships()) {
                if (membership.leaderId() == *leaderId) {
                    return;
                }
            }
        }
        prefs.remove(SessionKeys::lastLeaderId);
        debugPrint(lcAuth(),
                   QStringLiteral("[AuthService] Cleared stale delegation leader at boot: ") +
                       *leaderId);
    } catch (...) {
        try {
            prefs.remove(SessionKeys::lastLeaderId);
        } catch (...) {
        }
    }
}

void AuthService::applyAiConsent(const AiConsentStatus& consent)
{
    if (!m_sessionContext) {
        return;
    }
    setSessionContext(m_sessionContext->copyWithAiConsent(consent));
}

void AuthService::clearCachedSessionContext()
{
    setSessionContext(std::nullopt);
}

// ---- Sign-in and account operations ------------------------------------------------------------

QCoro::Task<User> AuthService::signInWithEmail(QString email, QString password)
{
    QPointer self(this);
    auto signingIn = RestCall::guarded(
        authFailure(QStringLiteral("Email sign in error: ")),
        [this, self, email, password]() -> QCoro::Task<User> {
            ordered_json body;
            body["email"] = email.toStdString();
            body["password"] = password.toStdString();
            body["origin"] = "mobile";
            auto request = HttpRequest::post(
                DioClient::url(QStringLiteral("/auth/login"), MicroserviceHost::auth),
                std::move(body));
            request.setHeader("X-Brand", BrandConfig::brand().toUtf8());
            const HttpResponse response =
                co_await DioClient::instance().request(std::move(request));
            if (!self) {
                throw std::runtime_error("the session service is gone");
            }
            const ordered_json& reply = response.data();
            const auto user = reply.is_object() ? reply.find("user") : reply.end();
            if (!reply.is_object() || user == reply.end() || !user->is_object()) {
                throw std::runtime_error("the sign-in reply carries no user");
            }
            User record = User::fromJson(*user);
            setCurrentUser(record);
            co_await saveToStorage(record);
            PreferencesStore::instance().remove(SessionKeys::lastLeaderId);

            const auto access = tokenText(reply, "access_token");
            const auto refresh = tokenText(reply, "refresh_token");
            if (access && refresh) {
                co_await storeTokenPair(*access, lifetimeSeconds(reply), *refresh);
            } else if (access) {
                co_await storeAccessTokenOnly(*access);
            }
            co_return record;
        });
    User signedIn = co_await std::move(signingIn);
    auto registering = RestCall::orNothing(RestCall::guarded(
        authFailure(QStringLiteral("Device registration failed (non-fatal): ")), registerDevice()));
    co_await std::move(registering);
    co_return signedIn;
}

QString AuthService::generateState()
{
    static const QLatin1String kAlphabet(
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    auto* random = QRandomGenerator::system();
    QString state;
    state.reserve(kStateLength);
    for (int i = 0; i < kStateLength; ++i) {
        state.append(kAlphabet.at(static_cast<qsizetype>(random->bounded(kAlphabet.size()))));
    }
    return state;
}

QUrl AuthService::providerSignInUrl(const QString& provider, const QString& state)
{
    const QString returnAddress = BrandConfig::callbackUrlScheme() + QStringLiteral("://");
    const QString encodedReturn = QString::fromLatin1(QUrl::toPercentEncoding(returnAddress));
    const QString path =
        QStringLiteral("/oauth/") + QString::fromLatin1(QUrl::toPercentEncoding(provider));
    const QString query = QStringLiteral("?origin=mobile&state=") + state +
                          QStringLiteral("&brand=") +
                          QString::fromLatin1(QUrl::toPercentEncoding(BrandConfig::brand())) +
                          QStringLiteral("&successPath=") + encodedReturn +
                          QStringLiteral("&failPath=") + encodedReturn;
    return QUrl(DioClient::url(path, MicroserviceHost::auth) + query, QUrl::StrictMode);
}

QString AuthService::landingPageHtml()
{
    return QStringLiteral(
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Access Granted</title></head>"
        "<body style=\"margin:0;height:100vh;display:flex;align-items:center;"
        "justify-content:center;font-family:sans-serif;\">"
        "<h1 style=\"font-size:2.5em;text-align:center;\">You may now close this page</h1>"
        "</body></html>");
}

QCoro::Task<bool> AuthService::signInWithProvider(QString provider)
{
    QPointer self(this);
    // Awaited at once: the body holds references to this frame.
    auto signingIn = settle([&]() -> QCoro::Task<bool> {
        const QString state = generateState();
        WebAuthOptions options;
        options.callbackScheme = BrandConfig::callbackUrlScheme();
        options.timeout = std::chrono::seconds(300);
        options.preferEphemeral = true;
        options.landingPageHtml = landingPageHtml();
        // The callback carries tokens: it is read here and never logged.
        const QUrl callback = co_await WebAuthenticator::instance().authenticate(
            providerSignInUrl(provider, state), options);
        if (!self) {
            co_return false;
        }
        const QUrlQuery query(callback);
        // A callback without the state sent, or with another, did not come from this run: any
        // page shown in the sign-in window can send the window to the callback address. Its
        // own text is never shown, and it signs no one in.
        const auto returnedState = queryValue(query, QStringLiteral("state"));
        const bool fromThisRun = returnedState && *returnedState == state;
        const auto error = queryValue(query, QStringLiteral("error"));
        if (error == QStringLiteral("account_not_found")) {
            const auto description = queryValue(query, QStringLiteral("error_description"));
            throw AccountNotProvisionedException(
                fromThisRun && description ? *description
                                           : AccountNotProvisionedException::defaultDescription());
        }
        if (provider == QLatin1String("twitter") && error == QStringLiteral("access_denied")) {
            throw UserCanceledSignInException();
        }
        if (!fromThisRun) {
            debugPrint(lcAuth(),
                       QStringLiteral("[AuthService] ") + provider +
                           QStringLiteral(" sign in refused: state missing or mismatched"));
            co_return false;
        }
        if (queryValue(query, QStringLiteral("isTemporary")) == QStringLiteral("true")) {
            m_pendingStateKey = *returnedState;
            co_return true;
        }
        const auto access = queryValue(query, QStringLiteral("access_token"));
        if (!access || access->isEmpty()) {
            co_return false;
        }
        const auto refresh = queryValue(query, QStringLiteral("refresh_token"));
        if (refresh && !refresh->isEmpty()) {
            co_await storeTokenPair(*access, kDefaultLifetimeSeconds, *refresh);
        } else {
            co_await storeAccessTokenOnly(*access);
        }
        if (!self) {
            co_return false;
        }
        co_return co_await tryAutoLogin();
    });
    Settled<bool> signedIn = co_await std::move(signingIn);
    if (signedIn.value) {
        co_return *signedIn.value;
    }
    try {
        std::rethrow_exception(signedIn.failure);
    } catch (const AccountNotProvisionedException&) {
        throw;
    } catch (const UserCanceledSignInException&) {
        throw;
    } catch (...) {
        debugPrint(lcAuth(), QStringLiteral("[AuthService] ") + provider +
                                 QStringLiteral(" sign in error: ") + describe(signedIn.failure));
    }
    co_return false;
}

QCoro::Task<AuthOutcome> AuthService::initiateEmailVerification(QString email, QString stateKey)
{
    ordered_json body;
    body["stateKey"] = stateKey.toStdString();
    body["email"] = email.toStdString();
    body["origin"] = "mobile";
    return outcomeCall(QStringLiteral("[AuthService] Email verification error: "),
                       HttpRequest::post(DioClient::url(QStringLiteral("/oauth/verify-email"),
                                                        MicroserviceHost::auth),
                                         std::move(body)),
                       [](const HttpResponse& response) {
                           if (response.statusCode() != 200 || !response.hasBody()) {
                               return AuthOutcome::refused(response.statusCode(), std::nullopt);
                           }
                           const ordered_json& reply = response.data();
                           ordered_json data = ordered_json::object();
                           data["verificationKey"] =
                               reply.is_object() ? reply.value("verificationKey", ordered_json())
                                                 : ordered_json();
                           data["message"] = reply.is_object()
                                                 ? reply.value("message", ordered_json())
                                                 : ordered_json();
                           return AuthOutcome::succeeded(JsonObject(std::move(data)));
                       });
}

QCoro::Task<bool> AuthService::verifyOTPAndCreateAccount(QString code, QString stateKey,
                                                         QString verificationKey)
{
    QPointer self(this);
    ordered_json reply;
    // Awaited at once: the body holds references to this frame. False: the code is refused.
    auto verifying = settle([&]() -> QCoro::Task<bool> {
        ordered_json body;
        body["otp"] = code.toStdString();
        body["verificationKey"] = verificationKey.toStdString();
        body["stateKey"] = stateKey.toStdString();
        body["origin"] = "mobile";
        const HttpResponse response = co_await DioClient::instance().request(HttpRequest::post(
            DioClient::url(QStringLiteral("/oauth/verify-otp"), MicroserviceHost::auth),
            std::move(body)));
        if (!self) {
            co_return false;
        }
        reply = response.data();
        if (response.statusCode() != 200 || !reply.is_object() || !reply.contains("access_token")) {
            co_return false;
        }
        m_pendingStateKey.reset();
        const auto access = tokenText(reply, "access_token");
        const auto refresh = tokenText(reply, "refresh_token");
        if (!access) {
            throw std::runtime_error("the reply's access token is null");
        }
        if (!refresh) {
            co_await storeAccessTokenOnly(*access);
        } else {
            co_await storeTokenPair(*access, lifetimeSeconds(reply), *refresh);
        }
        co_return true;
    });
    Settled<bool> verified = co_await std::move(verifying);
    if (verified.failure) {
        debugPrint(lcAuth(), QStringLiteral("[AuthService] OTP verification error: ") +
                                 describe(verified.failure));
        co_return false;
    }
    if (!*verified.value) {
        co_return false;
    }
    auto keepingUser = RestCall::orNothing(RestCall::guarded(
        authFailure(QStringLiteral("[AuthService] minimal user payload; hydrating via session: ")),
        [this, reply]() -> QCoro::Task<void> {
            const auto user = reply.find("user");
            if (user != reply.end() && user->is_object() && user->contains("email")) {
                User record = User::fromJson(*user);
                setCurrentUser(record);
                co_await saveToStorage(record);
            }
        }));
    co_await std::move(keepingUser);
    try {
        co_await registerDevice();
    } catch (...) {
    }
    co_return true;
}

QCoro::Task<AuthOutcome> AuthService::requestPasswordReset(QString email)
{
    ordered_json body;
    body["email"] = email.toStdString();
    return outcomeCall(
        QStringLiteral("Password reset request error: "),
        HttpRequest::post(
            DioClient::url(QStringLiteral("/auth/reset-password/request"), MicroserviceHost::auth),
            std::move(body)),
        [](const HttpResponse& response) {
            return AuthOutcome::succeeded(JsonObject(response.data()));
        });
}

QCoro::Task<AuthOutcome> AuthService::resetPassword(QString email, QString newPassword,
                                                    QString resetCode)
{
    ordered_json body;
    body["email"] = email.toStdString();
    body["token"] = resetCode.toStdString();
    body["newPassword"] = newPassword.toStdString();
    return outcomeCall(
        QStringLiteral("Password reset verification error: "),
        HttpRequest::post(
            DioClient::url(QStringLiteral("/auth/reset-password/verify"), MicroserviceHost::auth),
            std::move(body)),
        [](const HttpResponse& response) {
            return AuthOutcome::succeeded(JsonObject(response.data()));
        });
}

QCoro::Task<bool> AuthService::changePassword(QString currentPassword, QString newPassword)
{
    const auto token = co_await getAccessToken();
    ordered_json body;
    body["currentPassword"] = currentPassword.toStdString();
    body["newPassword"] = newPassword.toStdString();
    auto request = HttpRequest::post(
        DioClient::url(QStringLiteral("/auth/update-password"), MicroserviceHost::auth),
        std::move(body));
    if (token && !token->isEmpty()) {
        request.setHeader("Authorization", "Bearer " + token->toUtf8());
    }
    auto changing = RestCall::succeeded(unreadCall(
        QStringLiteral("[AuthService] Failed to change password: "), std::move(request)));
    co_return co_await std::move(changing);
}

QCoro::Task<void> AuthService::requestAccountDeletion()
{
    return unreadCall(QStringLiteral("[AuthService] Request account deletion error: "),
                      HttpRequest::post(DioClient::url(
                          QStringLiteral("/auth/delete-account/request"), MicroserviceHost::auth)));
}

QCoro::Task<void> AuthService::confirmAccountDeletion(QString code)
{
    ordered_json body;
    body["token"] = code.toStdString();
    return unreadCall(
        QStringLiteral("[AuthService] Confirm account deletion error: "),
        HttpRequest::post(
            DioClient::url(QStringLiteral("/auth/delete-account/confirm"), MicroserviceHost::auth),
            std::move(body)));
}

QCoro::Task<void> AuthService::revokeAppleToken()
{
    return RestCall::orNothing(
        unreadCall(QStringLiteral("[AuthService] Apple token revocation (non-fatal): "),
                   HttpRequest::post(DioClient::url(QStringLiteral("/oauth/apple/revoke"),
                                                    MicroserviceHost::auth))));
}

void AuthService::setSignOutHooks(SignOutHooks hooks)
{
    signOutHooks() = std::move(hooks);
}

void AuthService::setDeviceRegistration(std::function<QCoro::Task<void>()> registration)
{
    deviceRegistration() = std::move(registration);
}

QCoro::Task<void> AuthService::signOut(QString reason)
{
    QPointer self(this);
    debugPrint(lcAuth(), QStringLiteral("[AuthService] Signing out..."));
    FileLogger::log(QStringLiteral("[SIGNOUT] reason=") + reason +
                    QStringLiteral(" logoutAll=false"));

    const auto refreshToken = co_await getRefreshToken();
    const auto accessToken = co_await getAccessToken();
    if (!self) {
        co_return;
    }

    m_currentUser.reset();
    m_sessionContext.reset();
    // A demonstration ends with the session: a later real onboarding must reach the service.
    OnboardingHttpOverride::clear();
    Q_EMIT sessionChanged();
    if (const auto& signedOut = signOutHooks().signedOut) {
        signedOut();
    }

    try {
        co_await registerDevice();
    } catch (...) {
    }

    try {
        ordered_json body = ordered_json::object();
        if (refreshToken && !refreshToken->isEmpty()) {
            body["refresh_token"] = refreshToken->toStdString();
        }
        body["logout_all"] = false;
        auto request = HttpRequest::post(
            DioClient::url(QStringLiteral("/auth/logout"), MicroserviceHost::auth),
            std::move(body));
        request.setHeader("Content-Type", "application/json");
        if (accessToken && !accessToken->isEmpty()) {
            request.setHeader("Authorization", "Bearer " + accessToken->toUtf8());
        }
        request.skipAuthInterceptor = true;
        request.sendTimeout = kShortTimeout;
        request.receiveTimeout = kShortTimeout;
        co_await DioClient::instance().request(std::move(request));
    } catch (...) {
    }

    // Each step runs even when an earlier one fails: the next account must find nothing of
    // this one.
    try {
        co_await clearStorage();
    } catch (...) {
    }
    try {
        co_await clearTokens();
    } catch (...) {
    }
    try {
        DataCache::clear(UserService::kProfileCacheKey);
        LeaderProfileData::clearCachedEntries();
    } catch (...) {
    }
}
