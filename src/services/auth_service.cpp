#include "services/auth_service.h"

#include "models/ai_consent_status.h"

#include <nlohmann/json.hpp>

// Interim bodies: every operation answers "signed out"; the full service replaces them.

AuthService::AuthService(QObject* parent)
    : QObject(parent)
{
}

AuthService::~AuthService() = default;

QCoro::Task<void> AuthService::initialize()
{
    m_isInitialized = true;
    co_return;
}

QCoro::Task<bool> AuthService::isAccessTokenExpired()
{
    co_return true;
}

QCoro::Task<bool> AuthService::refreshTokens()
{
    co_return false;
}

QCoro::Task<std::optional<QString>> AuthService::getAccessToken()
{
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> AuthService::getRefreshToken()
{
    co_return std::nullopt;
}

QCoro::Task<void> AuthService::storeTokenPair(QString, qint64, QString)
{
    co_return;
}

QCoro::Task<void> AuthService::clearTokens()
{
    co_return;
}

QCoro::Task<bool> AuthService::tryAutoLogin()
{
    co_return false;
}

QCoro::Task<std::optional<User>> AuthService::fetchUserProfile()
{
    co_return std::nullopt;
}

QCoro::Task<std::optional<SessionContext>> AuthService::fetchSessionContextWithRetry(int)
{
    co_return std::nullopt;
}

QCoro::Task<std::optional<SessionContext>> AuthService::fetchSessionContext()
{
    co_return std::nullopt;
}

void AuthService::applyAiConsent(const AiConsentStatus&) {}

void AuthService::clearCachedSessionContext()
{
    m_sessionContext.reset();
}

QCoro::Task<User> AuthService::signInWithEmail(QString, QString)
{
    throw std::runtime_error("sign-in is not available");
    co_return User::fromJson(nlohmann::ordered_json::object());
}

QCoro::Task<bool> AuthService::signInWithProvider(QString)
{
    co_return false;
}

QCoro::Task<AuthOutcome> AuthService::initiateEmailVerification(QString, QString)
{
    co_return AuthOutcome::networkError();
}

QCoro::Task<bool> AuthService::verifyOTPAndCreateAccount(QString, QString, QString)
{
    co_return false;
}

QCoro::Task<AuthOutcome> AuthService::requestPasswordReset(QString)
{
    co_return AuthOutcome::networkError();
}

QCoro::Task<AuthOutcome> AuthService::resetPassword(QString, QString, QString)
{
    co_return AuthOutcome::networkError();
}

QCoro::Task<bool> AuthService::changePassword(QString, QString)
{
    co_return false;
}

QCoro::Task<void> AuthService::requestAccountDeletion()
{
    co_return;
}

QCoro::Task<void> AuthService::confirmAccountDeletion(QString)
{
    co_return;
}

QCoro::Task<void> AuthService::revokeAppleToken()
{
    co_return;
}

QCoro::Task<void> AuthService::signOut(QString)
{
    m_currentUser.reset();
    m_sessionContext.reset();
    co_return;
}

QCoro::Task<bool> AuthService::hasValidToken()
{
    co_return false;
}

QCoro::Task<void> AuthService::saveToStorage(User)
{
    co_return;
}

void AuthService::clearStorage() {}

void AuthService::validateOrClearDelegationContext() {}
