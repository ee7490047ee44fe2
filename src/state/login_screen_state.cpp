#include "state/login_screen_state.h"

#include "models/user.h"
#include "services/net/dio_error_rules.h"
#include "services/net/dio_exception.h"
#include "services/platform/windows_auth_webview_reset.h"
#include "services/rest/auth/account_not_provisioned_exception.h"
#include "services/rest/auth/auth_service.h"
#include "services/rest/auth/user_canceled_sign_in_exception.h"
#include "services/rest/auth/x_link_hijack_guard.h"
#include "state/auth_page_text.h"
#include "state/auth_state.h"
#include "state/navigation_sink.h"
#include "state/post_auth_navigation.h"
#include "state/role_based_navigation.h"
#include "state/team_context_view_model.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/settled.h"

#include <QTimer>
#include <QUrl>

#include <qcorotimer.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kX = u"X"_s;

QString tryNumber(int attempt)
{
    return QString::number(attempt);
}

} // namespace

LoginScreenState::LoginScreenState(AuthService& auth, NavigationContext navigation,
                                   QPointer<TeamContextViewModel> team, Hooks hooks,
                                   QObject* parent)
    : SignInFormState(hooks.isShown, parent)
    , m_auth(auth)
    , m_navigation(std::move(navigation))
    , m_team(std::move(team))
    , m_hooks(std::move(hooks))
{
    // The defaults are plain lambdas handing over to coroutines whose parameters are copies:
    // nothing a suspended call reads lives in the lambda.
    if (!m_hooks.confirmAccountSwitch) {
        m_hooks.confirmAccountSwitch = []() -> QCoro::Task<std::optional<bool>> {
            co_return std::nullopt;
        };
    }
    if (!m_hooks.showAccountNotFound) {
        m_hooks.showAccountNotFound = []() -> QCoro::Task<void> { co_return; };
    }
    if (!m_hooks.showInfoToast) {
        m_hooks.showInfoToast = [](const QString&, const QString&) {};
    }
    if (!m_hooks.guardX) {
        m_hooks.guardX = [this] { return XLinkHijackGuard::guardOrProceed(this, u"twitter"_s); };
    }
    if (!m_hooks.clearWebData) {
        m_hooks.clearWebData = [] { return WindowsAuthWebviewReset::clear(); };
    }
    if (!m_hooks.postAuth) {
        m_hooks.postAuth = [this](SessionContext context) {
            return PostAuthNavigation::handlePostAuth(QPointer<QObject>(this), m_team,
                                                      std::move(context));
        };
    }
    if (!m_hooks.homeRoute) {
        m_hooks.homeRoute = [this] { return RoleBasedNavigation::getHomeRoute(m_navigation); };
    }
    if (!m_hooks.navigate) {
        m_hooks.navigate = [](const QString& location) { NavigationSink::instance().go(location); };
    }
}

void LoginScreenState::setEmail(const QString& email)
{
    setField(m_email, email);
}

void LoginScreenState::setPassword(const QString& password)
{
    setField(m_password, password);
}

bool LoginScreenState::canSignInWithEmail(const QString& email, const QString& password, bool busy)
{
    return !email.trimmed().isEmpty() && email.contains(u'@') &&
           password.size() >= kMinPasswordLength && !busy;
}

bool LoginScreenState::canSignInWithEmail() const
{
    return canSignInWithEmail(m_email, m_password, isBusy());
}

void LoginScreenState::navigateToForgotPassword()
{
    if (!m_forgotPasswordMode) {
        m_forgotPasswordMode = true;
        Q_EMIT changed();
    }
}

void LoginScreenState::backToLogin()
{
    m_forgotPasswordMode = false;
    setError(std::nullopt);
    Q_EMIT changed();
}

void LoginScreenState::go(const QString& location)
{
    m_hooks.navigate(location);
}

QString LoginScreenState::collectEmailLocation(const QString& stateKey)
{
    return u"/collect-email?state="_s + QString::fromLatin1(QUrl::toPercentEncoding(stateKey)) +
           u"&isTemporary=true"_s;
}

QCoro::Task<std::optional<SessionContext>>
LoginScreenState::fetchSessionContextWithRetry(AuthService& auth)
{
    for (int attempt = 1; attempt <= kSessionTries; ++attempt) {
        try {
            std::optional<SessionContext> context = co_await auth.fetchSessionContext();
            if (context) {
                co_return context;
            }
            debugPrint(lcAuth(),
                       u"[LoginScreen] Session context null on attempt "_s + tryNumber(attempt));
        } catch (const std::exception& error) {
            debugPrint(lcAuth(), u"[LoginScreen] Error fetching session context (attempt "_s +
                                     tryNumber(attempt) + u"): "_s +
                                     QString::fromUtf8(error.what()));
        } catch (...) {
            debugPrint(lcAuth(), u"[LoginScreen] Error fetching session context (attempt "_s +
                                     tryNumber(attempt) + u"): unknown error"_s);
        }
        if (attempt < kSessionTries) {
            QTimer wait;
            wait.setSingleShot(true);
            wait.start(kSessionRetryWait);
            co_await wait;
        }
    }
    co_return std::nullopt;
}

std::optional<QString>
LoginScreenState::emailSignInFailureMessage(const std::exception_ptr& failure, QString* logLine,
                                            const QStringList& secrets)
{
    if (logLine) {
        logLine->clear();
    }
    QString text;
    try {
        std::rethrow_exception(failure);
    } catch (const DioException& error) {
        if (DioErrorRules::isBrandRefusal(error)) {
            return std::nullopt;
        }
        switch (error.statusCode().value_or(0)) {
        case 401:
            return u"Invalid email or password. Please check your credentials and try again."_s;
        case 429:
            return u"Too many login attempts. Please wait and try again."_s;
        case 503:
            return u"Service temporarily unavailable. Please try again later."_s;
        default:
            break;
        }
        switch (error.type()) {
        case DioExceptionType::connectionTimeout:
        case DioExceptionType::sendTimeout:
        case DioExceptionType::receiveTimeout:
            return u"Connection timed out. Please check your internet connection and try again."_s;
        case DioExceptionType::connectionError:
            return u"Network error. Please check your internet connection and try again."_s;
        default:
            return u"Unable to connect to server. Please try again."_s;
        }
    } catch (const std::exception& error) {
        text = QString::fromUtf8(error.what());
    } catch (...) {
        text = u"unknown error"_s;
    }
    // An exception's own text may quote what was sent or received, so it is logged scrubbed
    // and never shown: the page shows the generic message instead.
    if (logLine) {
        *logLine =
            u"[LoginScreen] Unexpected sign-in error: "_s + AuthPageText::redacted(text, secrets);
    }
    return u"Failed to sign in. Please try again."_s;
}

QCoro::Task<void> LoginScreenState::handleEmailSignIn()
{
    if (m_email.trimmed().isEmpty()) {
        setError(u"Please enter your email address"_s);
        co_return;
    }
    if (m_password.isEmpty()) {
        setError(u"Please enter your password"_s);
        co_return;
    }
    setBusy(true);
    setError(std::nullopt);
    QPointer<LoginScreenState> self(this);
    const QString email = m_email.trimmed();
    const QString password = m_password;
    AuthService& auth = m_auth;
    // Awaited at once: the body holds references to this frame. A way out of it that finds the
    // screen gone or hidden leaves the lines after it nothing to do.
    auto signingIn = settle([&]() -> QCoro::Task<void> {
        User user = co_await auth.signInWithEmail(email, password);
        if (!self || !shown()) {
            co_return;
        }
        debugPrint(lcAuth(), u"[LoginScreen] Fetching session context"_s);
        std::optional<SessionContext> context = co_await fetchSessionContextWithRetry(auth);
        if (!self) {
            co_return;
        }
        co_await completeSignIn(std::move(context), std::optional<User>(std::move(user)));
    });
    const std::exception_ptr failure = (co_await std::move(signingIn)).failure;
    if (failure) {
        authState().isPostAuthNavigating = false;
        QString logLine;
        const std::optional<QString> message =
            emailSignInFailureMessage(failure, &logLine, {password});
        if (!logLine.isEmpty()) {
            consolePrint(lcAuth(), logLine);
        }
        if (self && shown() && message) {
            setError(message);
        }
    }
    if (self && shown()) {
        setBusy(false);
    }
}

QCoro::Task<void> LoginScreenState::completeSignIn(std::optional<SessionContext> context,
                                                   std::optional<User> user)
{
    QPointer<LoginScreenState> self(this);
    authState().isPostAuthNavigating = true;
    authState().setAuthenticated(true);
    if (context && shown()) {
        auto postAuth = m_hooks.postAuth;
        co_await postAuth(std::move(*context));
    } else if (shown()) {
        if (user && user->onboardingStatus() == u"PENDING"_s) {
            go(u"/onboarding/walker"_s);
        } else {
            auto homeRoute = m_hooks.homeRoute;
            const QString route = co_await homeRoute();
            if (self && shown()) {
                go(route);
            }
        }
    }
    authState().isPostAuthNavigating = false;
}

QCoro::Task<void> LoginScreenState::handleMicrosoftSignIn()
{
    const Provider microsoft{u"microsoft-signin"_s, u"Microsoft"_s};
    co_await signInWithProvider(microsoft);
}

QCoro::Task<void> LoginScreenState::handleXSignIn()
{
    QPointer<LoginScreenState> self(this);
    auto guard = m_hooks.guardX;
    const bool proceed = co_await guard();
    if (!proceed || !self || !shown()) {
        co_return;
    }
    const Provider x{u"twitter"_s, kX};
    co_await signInWithProvider(x);
}

QCoro::Task<void> LoginScreenState::signInWithProvider(Provider provider)
{
    if (!shown()) {
        co_return;
    }
    setBusy(true);
    setError(std::nullopt);
    QPointer<LoginScreenState> self(this);
    AuthService& auth = m_auth;
    const bool isX = provider.label == kX;
    enum class Failure { none, notProvisioned, cancelled, other };
    Failure failure = Failure::none;
    try {
        const bool signedIn = co_await auth.signInWithProvider(provider.name);
        if (!self) {
            co_return;
        }
        if (!signedIn) {
            if (shown()) {
                setError(provider.label + u" sign-in failed."_s);
            }
        } else if (const std::optional<QString> key = auth.pendingStateKey()) {
            if (isX) {
                debugPrint(lcAuth(),
                           u"[LoginScreen] Temporary user detected, navigating to collect-email"_s);
            }
            if (shown()) {
                go(collectEmailLocation(*key));
            }
        } else {
            if (isX) {
                debugPrint(lcAuth(), u"[LoginScreen] OAuth successful, fetching session context"_s);
            }
            std::optional<SessionContext> context = co_await fetchSessionContextWithRetry(auth);
            if (!self) {
                co_return;
            }
            co_await completeSignIn(std::move(context), auth.currentUser());
        }
    } catch (const AccountNotProvisionedException&) {
        failure = Failure::notProvisioned;
    } catch (const UserCanceledSignInException&) {
        failure = isX ? Failure::cancelled : Failure::other;
    } catch (...) {
        failure = Failure::other;
    }
    if (failure != Failure::none) {
        authState().isPostAuthNavigating = false;
        if (!self) {
            co_return;
        }
        if (failure == Failure::notProvisioned && shown()) {
            auto showDialog = m_hooks.showAccountNotFound;
            co_await showDialog();
        } else if (failure == Failure::cancelled && shown()) {
            co_await promptXAccountSwitch();
        } else if (failure == Failure::other && shown()) {
            setError(provider.label + u" sign-in failed. Please try again."_s);
        }
    }
    if (self && shown()) {
        setBusy(false);
    }
}

QCoro::Task<void> LoginScreenState::promptXAccountSwitch()
{
    if (m_accountSwitchPromptOpen || !shown()) {
        co_return;
    }
    m_accountSwitchPromptOpen = true;
    Q_EMIT changed();
    QPointer<LoginScreenState> self(this);
    try {
        auto confirm = m_hooks.confirmAccountSwitch;
        const std::optional<bool> answer = co_await confirm();
        if (self && shown()) {
            if (answer == true) {
                co_await switchXAccount();
            } else {
                setError(u"X sign-in failed."_s);
            }
        }
    } catch (...) {
        consolePrint(lcAuth(), u"[LoginScreen] The account-switch prompt failed"_s);
    }
    if (self) {
        m_accountSwitchPromptOpen = false;
        Q_EMIT changed();
    }
}

QCoro::Task<void> LoginScreenState::switchXAccount()
{
    QPointer<LoginScreenState> self(this);
    auto clear = m_hooks.clearWebData;
    co_await clear();
    if (!self || !shown()) {
        co_return;
    }
    m_hooks.showInfoToast(u"Switching X account"_s,
                          u"Opening X sign-in so you can pick a different account."_s);
    co_await handleXSignIn();
}
