#include "services/auth_service.h"

#include "config/brand_config.h"
#include "models/ai_consent_status.h"
#include "services/account_not_provisioned_exception.h"
#include "services/data_cache.h"
#include "services/dio_client.h"
#include "services/dio_exception.h"
#include "services/file_logger.h"
#include "services/leader_profile_data.h"
#include "services/preferences_store.h"
#include "services/secure_store.h"
#include "services/session_keys.h"
#include "services/user_canceled_sign_in_exception.h"
#include "services/user_service.h"
#include "services/web_authenticator.h"
#include "utils/async_errors.h"
#include "utils/clock.h"
#include "utils/console.h"
#include "utils/log_categories.h"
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

void authLogLine(const QString& text)
{
    FileLogger::log(text);
}

void authDebugLine(const QString& text)
{
    debugPrint(lcAuth(), text);
}

// Awaits every task even when an earlier one fails, so that no store operation is left running
// unobserved; rethrows the first failure afterwards.
QCoro::Task<void> awaitAll(std::vector<QCoro::Task<void>> tasks)
{
    std::exception_ptr first;
    for (auto& task : tasks) {
        try {
            co_await std::move(task);
        } catch (...) {
            if (!first) {
                first = std::current_exception();
            }
        }
    }
    if (first) {
        std::rethrow_exception(first);
    }
}

// Only a text value is accepted; a present value of another type is a failure.
std::optional<QString> optionalText(const ordered_json& body, const char* key)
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
    authDebugLine(QStringLiteral("[AuthService] Initializing..."));
    authLogLine(QStringLiteral("[AUTH_INIT] Starting initialization"));

    auto& prefs = PreferencesStore::instance();
    if (!prefs.contains(SessionKeys::migrated)) {
        authLogLine(QStringLiteral("[AUTH_INIT] One-time secure store migration: starting"));
        // The flag reaches the disk with the next write: the keychain's list of the keys it is to
        // remove, written before it tries any removal. A start that ends before the removals
        // are done finds them listed and retries them; the flag needs no write of its own
        // unless no such list was written.
        prefs.stageBool(SessionKeys::migrated, true);
        try {
            co_await SecureStore::instance().removeAll();
            authLogLine(QStringLiteral("[AUTH_INIT] One-time secure store migration: complete"));
        } catch (...) {
            authLogLine(QStringLiteral("[AUTH_INIT] One-time secure store migration FAILED: ") +
                    describe(std::current_exception()));
        }
        prefs.saveStaged();
    }
    if (!self) {
        co_return;
    }

    const auto stored = prefs.getString(SessionKeys::userData);
    if (!stored) {
        authLogLine(QStringLiteral("[AUTH_INIT] No stored user data, trying auto-login"));
        co_await tryAutoLogin();
    } else {
        authLogLine(QStringLiteral("[AUTH_INIT] Found stored user data"));
        std::exception_ptr failure;
        try {
            const QByteArray text = stored->toUtf8();
            const auto json = ordered_json::parse(text.constBegin(), text.constEnd());
            User user = User::fromJson(json);
            const QString userId = user.id();
            setCurrentUser(std::move(user));
            co_await SecureStore::instance().write(SessionKeys::userId, userId);

            if (co_await isAccessTokenExpired()) {
                authDebugLine(QStringLiteral("[AuthService] Token expired on startup, refreshing..."));
                authLogLine(QStringLiteral("[AUTH_INIT] Token expired on startup, attempting refresh"));
                if (co_await refreshTokens()) {
                    authLogLine(QStringLiteral("[AUTH_INIT] Token refresh succeeded on startup"));
                } else {
                    authDebugLine(QStringLiteral("[AuthService] Token refresh failed on startup"));
                    authLogLine(QStringLiteral("[AUTH_INIT] Token refresh FAILED on startup"));
                }
            } else {
                authLogLine(QStringLiteral("[AUTH_INIT] Token not expired, skipping refresh"));
            }

            const auto context = co_await fetchSessionContextWithRetry();
            if (!context) {
                if (co_await hasValidToken()) {
                    authLogLine(QStringLiteral("[AUTH_INIT] Session context fetch failed but token "
                                           "valid — network error on startup"));
                }
            } else {
                validateOrClearDelegationContext();
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            const QString error = describe(failure);
            authDebugLine(QStringLiteral("[AuthService] Init error: ") + error);
            authLogLine(QStringLiteral("[AUTH_INIT] Init error: ") + error +
                    QStringLiteral(" — clearing storage"));
            co_await clearStorage();
        }
    }
    if (!self) {
        co_return;
    }

    m_isInitialized = true;
    const QString authenticated = boolText(m_currentUser.has_value());
    authDebugLine(QStringLiteral("[AuthService] Initialized - authenticated: ") + authenticated);
    authLogLine(QStringLiteral("[AUTH_INIT] Complete — authenticated=") + authenticated);
}

// ---- Stored session ----------------------------------------------------------------------------

QCoro::Task<bool> AuthService::isAccessTokenExpired()
{
    try {
        const auto stored = co_await SecureStore::instance().read(SessionKeys::tokenExpiresAt);
        if (!stored) {
            authLogLine(QStringLiteral(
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
        authLogLine(QStringLiteral("[AUTH_DIAG] isAccessTokenExpired: ") + boolText(expired) +
                QStringLiteral(" (expiresAt=") + QString::number(expiresAt) +
                QStringLiteral(", now=") + QString::number(now) + QStringLiteral(")"));
        co_return expired;
    } catch (...) {
        const QString error = describe(std::current_exception());
        authLogLine(QStringLiteral("[AUTH_DIAG] isAccessTokenExpired KEYCHAIN_ERROR: ") + error);
        authDebugLine(QStringLiteral("[AuthService] Error parsing token expiration: ") + error);
    }
    co_return true;
}

QCoro::Task<bool> AuthService::refreshTokens()
{
    co_return co_await DioClient::instance().attemptTokenRefresh();
}

QCoro::Task<std::optional<QString>> AuthService::getAccessToken()
{
    try {
        const auto value = co_await SecureStore::instance().read(SessionKeys::accessToken);
        authLogLine(QStringLiteral("[AUTH_DIAG] getAccessToken: present=") +
                boolText(value && !value->isEmpty()));
        co_return std::optional<QString>(value);
    } catch (...) {
        authLogLine(QStringLiteral("[AUTH_DIAG] getAccessToken KEYCHAIN_ERROR: ") +
                describe(std::current_exception()));
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> AuthService::getRefreshToken()
{
    try {
        const auto value = co_await SecureStore::instance().read(SessionKeys::refreshToken);
        authLogLine(QStringLiteral("[AUTH_DIAG] getRefreshToken: present=") +
                boolText(value && !value->isEmpty()));
        co_return std::optional<QString>(value);
    } catch (...) {
        authLogLine(QStringLiteral("[AUTH_DIAG] getRefreshToken KEYCHAIN_ERROR: ") +
                describe(std::current_exception()));
    }
    co_return std::nullopt;
}

QCoro::Task<void> AuthService::storeTokenPair(QString accessToken, qint64 expiresInSeconds,
                                              QString refreshToken)
{
    const qint64 expiresAt = tokenExpiresAtMillis(Clock::nowMillis(), expiresInSeconds);
    auto& store = SecureStore::instance();
    try {
        std::vector<QCoro::Task<void>> writes;
        writes.push_back(store.write(SessionKeys::accessToken, std::move(accessToken)));
        writes.push_back(store.write(SessionKeys::refreshToken, std::move(refreshToken)));
        writes.push_back(store.write(SessionKeys::tokenExpiresAt, QString::number(expiresAt)));
        co_await awaitAll(std::move(writes));
    } catch (...) {
        const auto error = std::current_exception();
        authLogLine(QStringLiteral("[AUTH_DIAG] storeTokenPair KEYCHAIN_ERROR: ") + describe(error));
        std::rethrow_exception(error);
    }
    authLogLine(QStringLiteral("[AUTH_DIAG] storeTokenPair: success expiresIn=") +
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
    try {
        std::vector<QCoro::Task<void>> removals;
        removals.push_back(store.remove(SessionKeys::accessToken));
        removals.push_back(store.remove(SessionKeys::refreshToken));
        removals.push_back(store.remove(SessionKeys::tokenExpiresAt));
        co_await awaitAll(std::move(removals));
        authLogLine(QStringLiteral("[AUTH_DIAG] clearTokens: success"));
    } catch (...) {
        authLogLine(QStringLiteral("[AUTH_DIAG] clearTokens KEYCHAIN_ERROR: ") +
                describe(std::current_exception()));
    }
}

QCoro::Task<bool> AuthService::hasValidToken()
{
    try {
        const auto token = co_await SecureStore::instance().read(SessionKeys::accessToken);
        const bool valid = token && !token->isEmpty();
        authLogLine(QStringLiteral("[AUTH_DIAG] _hasValidToken: ") + boolText(valid));
        co_return valid;
    } catch (...) {
        authLogLine(QStringLiteral("[AUTH_DIAG] _hasValidToken KEYCHAIN_ERROR: ") +
                describe(std::current_exception()));
    }
    co_return false;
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
    try {
        auto user = co_await fetchUserProfile();
        if (!self) {
            co_return false;
        }
        if (!user) {
            co_return false;
        }
        setCurrentUser(*user);
        co_await saveToStorage(*user);
        PreferencesStore::instance().remove(SessionKeys::lastLeaderId);
        signedIn = true;
    } catch (...) {
        authDebugLine(QStringLiteral("[AuthService] Auto-login failed: ") +
                  describe(std::current_exception()));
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
        if (!self) {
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
        authDebugLine(QStringLiteral("[AuthService] Cleared stale delegation leader at boot: ") +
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
    std::optional<User> signedIn;
    try {
        ordered_json body;
        body["email"] = email.toStdString();
        body["password"] = password.toStdString();
        body["origin"] = "mobile";
        auto request = HttpRequest::post(
            DioClient::url(QStringLiteral("/auth/login"), MicroserviceHost::auth), std::move(body));
        request.setHeader("X-Brand", BrandConfig::brand().toUtf8());
        const HttpResponse response = co_await DioClient::instance().request(std::move(request));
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

        const auto access = optionalText(reply, "access_token");
        const auto refresh = optionalText(reply, "refresh_token");
        if (access && refresh) {
            co_await storeTokenPair(*access, lifetimeSeconds(reply), *refresh);
        } else if (access) {
            co_await storeAccessTokenOnly(*access);
        }
        signedIn = std::move(record);
    } catch (...) {
        const auto error = std::current_exception();
        authDebugLine(QStringLiteral("Email sign in error: ") + describe(error));
        std::rethrow_exception(error);
    }
    try {
        co_await registerDevice();
    } catch (...) {
        authDebugLine(QStringLiteral("Device registration failed (non-fatal): ") +
                  describe(std::current_exception()));
    }
    co_return User(*signedIn);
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
    try {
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
            authDebugLine(QStringLiteral("[AuthService] ") + provider +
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
    } catch (const AccountNotProvisionedException&) {
        throw;
    } catch (const UserCanceledSignInException&) {
        throw;
    } catch (...) {
        authDebugLine(QStringLiteral("[AuthService] ") + provider + QStringLiteral(" sign in error: ") +
                  describe(std::current_exception()));
    }
    co_return false;
}

QCoro::Task<AuthOutcome> AuthService::initiateEmailVerification(QString email, QString stateKey)
{
    try {
        ordered_json body;
        body["stateKey"] = stateKey.toStdString();
        body["email"] = email.toStdString();
        body["origin"] = "mobile";
        const HttpResponse response = co_await DioClient::instance().request(HttpRequest::post(
            DioClient::url(QStringLiteral("/oauth/verify-email"), MicroserviceHost::auth),
            std::move(body)));
        if (response.statusCode() != 200 || !response.hasBody()) {
            co_return AuthOutcome::refused(response.statusCode(), std::nullopt);
        }
        const ordered_json& reply = response.data();
        ordered_json data = ordered_json::object();
        data["verificationKey"] = reply.is_object() ? reply.value("verificationKey", ordered_json())
                                                    : ordered_json();
        data["message"] =
            reply.is_object() ? reply.value("message", ordered_json()) : ordered_json();
        co_return AuthOutcome::succeeded(JsonObject(std::move(data)));
    } catch (const DioException& error) {
        authDebugLine(QStringLiteral("[AuthService] Email verification error: ") +
                  QString::fromUtf8(error.what()));
        co_return AuthOutcome::fromDioException(error);
    } catch (...) {
        authDebugLine(QStringLiteral("[AuthService] Email verification error: ") +
                  describe(std::current_exception()));
    }
    co_return AuthOutcome::networkError();
}

QCoro::Task<bool> AuthService::verifyOTPAndCreateAccount(QString code, QString stateKey,
                                                         QString verificationKey)
{
    QPointer self(this);
    ordered_json reply;
    try {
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
        const auto access = optionalText(reply, "access_token");
        const auto refresh = optionalText(reply, "refresh_token");
        if (!access) {
            throw std::runtime_error("the reply's access token is null");
        }
        if (!refresh) {
            co_await storeAccessTokenOnly(*access);
        } else {
            co_await storeTokenPair(*access, lifetimeSeconds(reply), *refresh);
        }
    } catch (...) {
        authDebugLine(QStringLiteral("[AuthService] OTP verification error: ") +
                  describe(std::current_exception()));
        co_return false;
    }
    try {
        const auto user = reply.find("user");
        if (user != reply.end() && user->is_object() && user->contains("email")) {
            User record = User::fromJson(*user);
            setCurrentUser(record);
            co_await saveToStorage(record);
        }
    } catch (...) {
        authDebugLine(QStringLiteral("[AuthService] minimal user payload; hydrating via session: ") +
                  describe(std::current_exception()));
    }
    try {
        co_await registerDevice();
    } catch (...) {
    }
    co_return true;
}

QCoro::Task<AuthOutcome> AuthService::requestPasswordReset(QString email)
{
    try {
        ordered_json body;
        body["email"] = email.toStdString();
        const HttpResponse response = co_await DioClient::instance().request(HttpRequest::post(
            DioClient::url(QStringLiteral("/auth/reset-password/request"), MicroserviceHost::auth),
            std::move(body)));
        co_return AuthOutcome::succeeded(JsonObject(response.data()));
    } catch (const DioException& error) {
        authDebugLine(QStringLiteral("Password reset request error: ") +
                  QString::fromUtf8(error.what()));
        co_return AuthOutcome::fromDioException(error);
    } catch (...) {
        authDebugLine(QStringLiteral("Password reset request error: ") +
                  describe(std::current_exception()));
    }
    co_return AuthOutcome::networkError();
}

QCoro::Task<AuthOutcome> AuthService::resetPassword(QString email, QString newPassword,
                                                    QString resetCode)
{
    try {
        ordered_json body;
        body["email"] = email.toStdString();
        body["token"] = resetCode.toStdString();
        body["newPassword"] = newPassword.toStdString();
        const HttpResponse response = co_await DioClient::instance().request(HttpRequest::post(
            DioClient::url(QStringLiteral("/auth/reset-password/verify"), MicroserviceHost::auth),
            std::move(body)));
        co_return AuthOutcome::succeeded(JsonObject(response.data()));
    } catch (const DioException& error) {
        authDebugLine(QStringLiteral("Password reset verification error: ") +
                  QString::fromUtf8(error.what()));
        co_return AuthOutcome::fromDioException(error);
    } catch (...) {
        authDebugLine(QStringLiteral("Password reset verification error: ") +
                  describe(std::current_exception()));
    }
    co_return AuthOutcome::networkError();
}

QCoro::Task<bool> AuthService::changePassword(QString currentPassword, QString newPassword)
{
    try {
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
        co_await DioClient::instance().request(std::move(request));
        co_return true;
    } catch (...) {
        authDebugLine(QStringLiteral("[AuthService] Failed to change password: ") +
                  describe(std::current_exception()));
    }
    co_return false;
}

QCoro::Task<void> AuthService::requestAccountDeletion()
{
    try {
        co_await DioClient::instance().request(HttpRequest::post(
            DioClient::url(QStringLiteral("/auth/delete-account/request"), MicroserviceHost::auth)));
    } catch (...) {
        const auto error = std::current_exception();
        authDebugLine(QStringLiteral("[AuthService] Request account deletion error: ") +
                  describe(error));
        std::rethrow_exception(error);
    }
}

QCoro::Task<void> AuthService::confirmAccountDeletion(QString code)
{
    try {
        ordered_json body;
        body["token"] = code.toStdString();
        co_await DioClient::instance().request(HttpRequest::post(
            DioClient::url(QStringLiteral("/auth/delete-account/confirm"), MicroserviceHost::auth),
            std::move(body)));
    } catch (...) {
        const auto error = std::current_exception();
        authDebugLine(QStringLiteral("[AuthService] Confirm account deletion error: ") +
                  describe(error));
        std::rethrow_exception(error);
    }
}

QCoro::Task<void> AuthService::revokeAppleToken()
{
    try {
        co_await DioClient::instance().request(HttpRequest::post(
            DioClient::url(QStringLiteral("/oauth/apple/revoke"), MicroserviceHost::auth)));
    } catch (...) {
        authDebugLine(QStringLiteral("[AuthService] Apple token revocation (non-fatal): ") +
                  describe(std::current_exception()));
    }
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
    authDebugLine(QStringLiteral("[AuthService] Signing out..."));
    authLogLine(QStringLiteral("[SIGNOUT] reason=") + reason + QStringLiteral(" logoutAll=false"));

    const auto refreshToken = co_await getRefreshToken();
    const auto accessToken = co_await getAccessToken();
    if (!self) {
        co_return;
    }

    m_currentUser.reset();
    m_sessionContext.reset();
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
            DioClient::url(QStringLiteral("/auth/logout"), MicroserviceHost::auth), std::move(body));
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
