#pragma once

#include "models/session_context.h"
#include "models/user.h"
#include "services/rest/auth/auth_outcome.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

class AiConsentStatus;

// The one session service: the signed-in user and the cached session context, the tokens in
// the secure store and the user record in the preferences. Reached through
// ServiceLocator::authService(). UI thread only. No log or debug line it writes ever holds a
// token, a password or a code.
class AuthService final : public QObject {
    Q_OBJECT
public:
    explicit AuthService(QObject* parent = nullptr);
    ~AuthService() override;

    // Restores the stored session; runs its body once and never fails.
    QCoro::Task<void> initialize();
    [[nodiscard]] bool isInitialized() const { return m_isInitialized; }

    [[nodiscard]] const std::optional<User>& currentUser() const { return m_currentUser; }
    [[nodiscard]] bool hasCurrentUser() const { return m_currentUser.has_value(); }
    [[nodiscard]] const std::optional<SessionContext>& sessionContext() const
    {
        return m_sessionContext;
    }
    [[nodiscard]] const std::optional<QString>& pendingStateKey() const
    {
        return m_pendingStateKey;
    }

    // Stored session.
    [[nodiscard]] QCoro::Task<bool> isAccessTokenExpired();
    [[nodiscard]] QCoro::Task<bool> refreshTokens();
    [[nodiscard]] QCoro::Task<std::optional<QString>> getAccessToken();
    [[nodiscard]] QCoro::Task<std::optional<QString>> getRefreshToken();
    // Fails with the store's error.
    [[nodiscard]] QCoro::Task<void> storeTokenPair(QString accessToken, qint64 expiresInSeconds,
                                                   QString refreshToken);
    [[nodiscard]] QCoro::Task<void> clearTokens();
    [[nodiscard]] QCoro::Task<bool> tryAutoLogin();
    [[nodiscard]] QCoro::Task<std::optional<User>> fetchUserProfile();
    [[nodiscard]] QCoro::Task<std::optional<SessionContext>>
    fetchSessionContextWithRetry(int maxRetries = 3);
    [[nodiscard]] QCoro::Task<std::optional<SessionContext>> fetchSessionContext();
    void applyAiConsent(const AiConsentStatus& consent);
    void clearCachedSessionContext();

    // Sign-in, account and sign-out operations.
    // Fails with the client's error (DioException) or a reading error.
    [[nodiscard]] QCoro::Task<User> signInWithEmail(QString email, QString password);
    // Throws AccountNotProvisionedException or UserCanceledSignInException; else a flag.
    [[nodiscard]] QCoro::Task<bool> signInWithProvider(QString provider);
    [[nodiscard]] QCoro::Task<AuthOutcome> initiateEmailVerification(QString email,
                                                                     QString stateKey);
    [[nodiscard]] QCoro::Task<bool> verifyOTPAndCreateAccount(QString code, QString stateKey,
                                                              QString verificationKey);
    [[nodiscard]] QCoro::Task<AuthOutcome> requestPasswordReset(QString email);
    [[nodiscard]] QCoro::Task<AuthOutcome> resetPassword(QString email, QString newPassword,
                                                         QString resetCode);
    [[nodiscard]] QCoro::Task<bool> changePassword(QString currentPassword, QString newPassword);
    [[nodiscard]] QCoro::Task<void> requestAccountDeletion();
    [[nodiscard]] QCoro::Task<void> confirmAccountDeletion(QString code);
    [[nodiscard]] QCoro::Task<void> revokeAppleToken();
    // Never fails.
    [[nodiscard]] QCoro::Task<void> signOut(QString reason);

    // The address the web-authentication facility opens for `provider` with `state`: the
    // authentication host, "/oauth/<provider>" (the name percent-encoded as one segment) and the
    // origin, state, brand and the success and failure return addresses.
    [[nodiscard]] static QUrl providerSignInUrl(const QString& provider, const QString& state);
    // 32 characters from a-z, A-Z, 0-9, drawn from the system's secure random source.
    [[nodiscard]] static QString generateState();
    // The page shown once the callback was caught ("Access Granted").
    [[nodiscard]] static QString landingPageHtml();

    // What the holders of the signed-in screens do when a session ends. They sit above this
    // service, so installSessionStateHooks() installs them at start-up. Process-wide: every
    // AuthService runs them. An unset member is skipped.
    struct SignOutHooks {
        // Run by signOut() right after sessionChanged(), before the device and the server hear
        // of it.
        std::function<void()> signedOut;
        // Awaited whenever the stored session is cleared (sign-out, a refused session context,
        // a stored session that could not be read), after the user record and the last leader
        // are removed. A failure reaches the caller of the clearing.
        std::function<QCoro::Task<void>()> clearSessionState;
    };
    // Replaces both hooks.
    static void setSignOutHooks(SignOutHooks hooks);

    // The device registration with the notification service after a sign-in, an automatic
    // sign-in and a sign-out; installSessionHooks() installs it. Failures are logged and
    // dropped. Without one, nothing is registered.
    static void setDeviceRegistration(std::function<QCoro::Task<void>()> registration);

    // The session-context read waits this times the try's number plus one after a failed try.
    static constexpr std::chrono::milliseconds kRetryDelayBase{300};
    // Tests only: a shorter base of the retry waits (zero or less restores kRetryDelayBase).
    void setRetryDelayBaseForTesting(std::chrono::milliseconds base);

Q_SIGNALS:
    // The signed-in user or the cached session context changed.
    void sessionChanged();

private:
    [[nodiscard]] QCoro::Task<bool> hasValidToken();
    [[nodiscard]] QCoro::Task<void> saveToStorage(User user);
    // Stored user record, delegation and scope keys; no field and no token. Never fails.
    [[nodiscard]] QCoro::Task<void> clearStorage();
    void validateOrClearDelegationContext();
    // Writes the access token alone (a sign-in reply without a refresh token).
    [[nodiscard]] QCoro::Task<void> storeAccessTokenOnly(QString accessToken);
    void setCurrentUser(std::optional<User> user);
    void setSessionContext(std::optional<SessionContext> context);

    std::optional<User> m_currentUser;
    std::optional<SessionContext> m_sessionContext;
    std::optional<QString> m_pendingStateKey;
    bool m_isInitialized = false;
    std::chrono::milliseconds m_retryDelayBase = kRetryDelayBase;
};
