#include "state/collect_email_page_state.h"

#include "models/json_object.h"
#include "services/rest/auth/auth_outcome.h"
#include "services/rest/auth/auth_service.h"
#include "state/auth_page_text.h"
#include "state/auth_state.h"
#include "state/navigation_sink.h"
#include "state/post_auth_navigation.h"
#include "state/team_context_view_model.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QRegularExpression>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

CollectEmailPageState::CollectEmailPageState(AuthService& auth, QString stateKey,
                                             QPointer<TeamContextViewModel> team, Hooks hooks,
                                             QObject* parent)
    : SignInFormState(hooks.isShown, parent)
    , m_auth(auth)
    , m_stateKey(std::move(stateKey))
    , m_team(std::move(team))
    , m_hooks(std::move(hooks))
{
    if (!m_hooks.postAuth) {
        m_hooks.postAuth = [this](SessionContext context) {
            return PostAuthNavigation::handlePostAuth(QPointer<QObject>(this), m_team,
                                                      std::move(context));
        };
    }
    if (!m_hooks.navigate) {
        m_hooks.navigate = [](const QString& location) { NavigationSink::instance().go(location); };
    }
}

void CollectEmailPageState::setEmail(const QString& text)
{
    // The address's error answered the address it was given: a changed address clears it.
    if (text != m_email) {
        m_emailCheck.clear();
    }
    setField(m_email, text);
}

void CollectEmailPageState::setCode(const QString& text)
{
    setField(m_code, text);
}

QString CollectEmailPageState::emailCheckFor(const QString& email)
{
    // "+" before the "@" and top-level domains longer than four characters are valid addresses.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(uR"([\w.+-]+@([\w-]+\.)+[\w-]{2,})"_s));
    const QString trimmed = email.trimmed();
    if (trimmed.isEmpty()) {
        return u"Please enter your email address"_s;
    }
    if (!pattern.match(trimmed).hasMatch()) {
        return u"Please enter a valid email address"_s;
    }
    return {};
}

void CollectEmailPageState::changeEmail()
{
    m_codeSent = false;
    m_code.clear();
    setError(std::nullopt);
    Q_EMIT changed();
}

QCoro::Task<void> CollectEmailPageState::sendOtp()
{
    const QString check = emailCheckFor(m_email);
    if (check != m_emailCheck) {
        m_emailCheck = check;
        Q_EMIT changed();
    }
    if (!check.isEmpty()) {
        co_return;
    }
    setBusy(true);
    setError(std::nullopt);
    QPointer<CollectEmailPageState> self(this);
    const QString email = m_email.trimmed();
    const QString stateKey = m_stateKey;
    try {
        const AuthOutcome outcome = co_await m_auth.initiateEmailVerification(email, stateKey);
        if (!self || !shown()) {
            co_return;
        }
        if (outcome.success) {
            m_codeSent = true;
            m_verificationKey.reset();
            if (outcome.data) {
                const nlohmann::ordered_json* key = outcome.data->find("verificationKey");
                if (key && key->is_string()) {
                    m_verificationKey = QString::fromStdString(key->get<std::string>());
                }
            }
            setError(std::nullopt);
            Q_EMIT changed();
        } else {
            setError(AuthPageText::codeRequestFailure(outcome,
                                                      AuthPageText::CodeFlow::emailVerification));
        }
    } catch (const std::exception& error) {
        consolePrint(lcAuth(), u"Error sending OTP: "_s + QString::fromUtf8(error.what()));
        if (self && shown()) {
            setError(QString::fromUtf8(AuthPageText::kUnexpected));
        }
    }
    if (self && shown()) {
        setBusy(false);
    }
}

QCoro::Task<void> CollectEmailPageState::verifyOtp()
{
    if (m_code.trimmed().isEmpty()) {
        setError(u"Please enter the verification code"_s);
        co_return;
    }
    if (!m_verificationKey) {
        setError(u"Verification session expired. Please try again."_s);
        co_return;
    }
    setBusy(true);
    setError(std::nullopt);
    QPointer<CollectEmailPageState> self(this);
    const QString code = m_code.trimmed();
    const QString stateKey = m_stateKey;
    const QString verificationKey = *m_verificationKey;
    try {
        const bool verified =
            co_await m_auth.verifyOTPAndCreateAccount(code, stateKey, verificationKey);
        if (!self) {
            co_return;
        }
        if (!verified) {
            setError(u"Invalid verification code. Please try again."_s);
        } else if (shown()) {
            co_await signIn();
        }
    } catch (const std::exception& error) {
        if (self) {
            setError(u"Verification failed. Please try again."_s);
        }
        consolePrint(lcAuth(), u"Error verifying OTP: "_s +
                                   AuthPageText::redacted(QString::fromUtf8(error.what()), {code}));
    }
    if (self && shown()) {
        setBusy(false);
    }
}

QCoro::Task<void> CollectEmailPageState::signIn()
{
    QPointer<CollectEmailPageState> self(this);
    AuthService& auth = m_auth;
    auto navigate = m_hooks.navigate;
    bool failed = false;
    try {
        std::optional<SessionContext> context =
            co_await auth.fetchSessionContextWithRetry(kSessionTries);
        authState().isPostAuthNavigating = true;
        authState().setAuthenticated(true);
        if (context && self && shown()) {
            auto postAuth = m_hooks.postAuth;
            co_await postAuth(std::move(*context));
        } else if (self && shown()) {
            debugPrint(lcAuth(),
                       u"[CollectEmailPage] Session context unavailable, redirecting to login"_s);
            navigate(u"/login"_s);
        }
        authState().isPostAuthNavigating = false;
    } catch (const std::exception& error) {
        consolePrint(lcAuth(),
                     u"Error fetching session context: "_s + QString::fromUtf8(error.what()));
        failed = true;
    }
    if (failed) {
        authState().isPostAuthNavigating = false;
        authState().setAuthenticated(true);
        if (self && shown()) {
            navigate(u"/login"_s);
        }
    }
}
