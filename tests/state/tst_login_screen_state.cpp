#include "support/test_registry.h"

#include "services/tst_auth_service_env.h"

#include "services/net/dio_exception.h"
#include "services/rest/auth/auth_service.h"
#include "state/auth_state.h"
#include "state/team_context_view_model.h"
#include "state/login_screen_state.h"

#include <QElapsedTimer>
#include <QTest>
#include <QUrlQuery>

#include <memory>
#include <stdexcept>

using namespace AuthTest;

namespace {

const QString kEmail = QStringLiteral("ana@example.com");

// What the page's hooks saw.
struct LoginScreenStateSeen {
    QStringList locations;
    // isPostAuthNavigating at each navigation.
    QList<bool> navigatingFlags;
    int confirms = 0;
    int notFoundDialogs = 0;
    int webDataClears = 0;
    QStringList toasts;
    QList<SessionContext> postAuths;
    int homeRouteAsks = 0;
};

ordered_json signInReply(const char* onboardingStatus = nullptr)
{
    ordered_json user = userJson();
    if (onboardingStatus) {
        user["onboardingStatus"] = onboardingStatus;
    }
    return ordered_json{{"user", user}, {"access_token", kAccess.toStdString()}};
}

DioException failure(DioExceptionType type, std::optional<int> status = {},
                     const ordered_json& body = nullptr)
{
    std::optional<HttpResponse> response;
    if (status) {
        response = HttpResponse(*status, {}, QByteArray::fromStdString(body.dump()), body);
    }
    return DioException(type, HttpRequest::post(QStringLiteral("/auth/login")), std::move(response),
                        QStringLiteral("failed"));
}

} // namespace

class TestLoginScreenState final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<AuthEnv>();
        m_auth = std::make_unique<AuthService>();
        m_seen = std::make_shared<LoginScreenStateSeen>();
        m_confirmAnswer.reset();
        authState().isPostAuthNavigating = false;
    }

    void cleanup()
    {
        const QStringList leaked = m_env->leakedSecrets();
        m_state.reset();
        m_auth.reset();
        m_env.reset();
        authState().setAuthenticated(false);
        authState().isPostAuthNavigating = false;
        QVERIFY2(leaked.isEmpty(), qPrintable(leaked.join(QLatin1Char(','))));
    }

    void emailButtonRule_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("five characters are not enough") << kEmail << "12345" << false << false;
        QTest::newRow("six characters enable") << kEmail << "123456" << false << true;
        QTest::newRow("blanks only") << "   "
                                     << "123456" << false << false;
        QTest::newRow("blanks around a single @") << " @ "
                                                  << "123456" << false << true;
        QTest::newRow("no @") << "ana.example.com"
                              << "123456" << false << false;
        QTest::newRow("busy") << kEmail << "123456" << true << false;
    }

    void emailButtonRule()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, busy);
        QFETCH(bool, enabled);
        QCOMPARE(LoginScreenState::canSignInWithEmail(email, password, busy), enabled);
    }

    // Replies of the sign-in request and the inline text each gives.
    void emailSignInRefused_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<ordered_json>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("401") << 401 << ordered_json{{"message", "bad"}}
                             << "Invalid email or password. Please check your credentials and "
                                "try again.";
        QTest::newRow("429") << 429 << ordered_json::object()
                             << "Too many login attempts. Please wait and try again.";
        QTest::newRow("503") << 503 << ordered_json::object()
                             << "Service temporarily unavailable. Please try again later.";
        QTest::newRow("403 of another brand shows nothing")
            << 403 << ordered_json{{"error", "brand_mismatch"}, {"registrationBrand", "other"}}
            << QString();
        QTest::newRow("another 403") << 403 << ordered_json{{"error", "forbidden"}}
                                     << "Unable to connect to server. Please try again.";
        QTest::newRow("500") << 500 << ordered_json::object()
                             << "Unable to connect to server. Please try again.";
        QTest::newRow("no service") << 0 << ordered_json()
                                    << "Network error. Please check your internet connection "
                                       "and try again.";
    }

    void emailSignInRefused()
    {
        QFETCH(int, status);
        QFETCH(ordered_json, body);
        QFETCH(QString, message);
        if (status == 0) {
            m_env->service.close();
        } else {
            m_env->service.on("POST", QStringLiteral("/auth/login"),
                              FakeService::Reply::json(body, status));
        }
        LoginScreenState& state = makeState();
        state.setEmail(QStringLiteral("  ") + kEmail + QStringLiteral(" "));
        state.setPassword(kPassword);
        QVERIFY(state.canSignInWithEmail());
        AUTH_AWAIT(settle(state.handleEmailSignIn()));

        QCOMPARE(state.errorMessage().value_or(QString()), message);
        QVERIFY(!state.isBusy());
        QVERIFY(state.canSignInWithEmail());
        QVERIFY(!authState().isAuthenticated());
        QVERIFY(!authState().isPostAuthNavigating);
        QVERIFY(m_seen->locations.isEmpty());
        if (status != 0) {
            const auto sent = m_env->service.requestsTo("POST", QStringLiteral("/auth/login"));
            QCOMPARE(sent.size(), 1);
            QCOMPARE(sent.first().json()["email"].get<std::string>(), kEmail.toStdString());
            QCOMPARE(QString::fromStdString(sent.first().json()["password"].get<std::string>()),
                     kPassword);
        }
    }

    // Failures that the loopback service cannot produce quickly.
    void failureTexts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        const QString timedOut = QStringLiteral(
            "Connection timed out. Please check your internet connection and try again.");
        QTest::newRow("connect time-out") << int(DioExceptionType::connectionTimeout) << timedOut;
        QTest::newRow("send time-out") << int(DioExceptionType::sendTimeout) << timedOut;
        QTest::newRow("receive time-out") << int(DioExceptionType::receiveTimeout) << timedOut;
        QTest::newRow("cancelled")
            << int(DioExceptionType::cancel) << "Unable to connect to server. Please try again.";
        QTest::newRow("exception text is not shown")
            << -1 << "Failed to sign in. Please try again.";
        QTest::newRow("other error") << -2 << "Failed to sign in. Please try again.";
    }

    void failureTexts()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        std::exception_ptr error;
        if (kind >= 0) {
            error = std::make_exception_ptr(failure(DioExceptionType(kind)));
        } else if (kind == -1) {
            error = std::make_exception_ptr(std::runtime_error(
                ("FormatException: reply echoed " + kPassword.toStdString()).c_str()));
        } else {
            error = std::make_exception_ptr(std::runtime_error("boom"));
        }
        QString logLine;
        QCOMPARE(LoginScreenState::emailSignInFailureMessage(error, &logLine, {kPassword}),
                 std::optional<QString>(message));
        if (kind < 0) {
            QVERIFY(logLine.startsWith(QStringLiteral("[LoginScreen] Unexpected sign-in error: ")));
            QVERIFY(!logLine.contains(kPassword));
        } else {
            QVERIFY(logLine.isEmpty());
        }
    }

    // Without a session context after three reads 500 ms apart the user's onboarding status
    // or the home route decides; the router is told to leave "/login" alone meanwhile.
    void signedInWithoutSession_data()
    {
        QTest::addColumn<bool>("pending");
        QTest::addColumn<QString>("location");
        QTest::newRow("home route") << false << "/unified-home";
        QTest::newRow("onboarding pending") << true << "/onboarding/walker";
    }

    void signedInWithoutSession()
    {
        QFETCH(bool, pending);
        QFETCH(QString, location);
        m_env->service.on("POST", QStringLiteral("/auth/login"),
                          FakeService::Reply::json(signInReply(pending ? "PENDING" : nullptr)));
        m_env->service.on("GET", QStringLiteral("/auth/me"),
                          FakeService::Reply::json({{"message", "down"}}, 500));
        LoginScreenState& state = makeState();
        state.setEmail(kEmail);
        state.setPassword(kPassword);
        QElapsedTimer clock;
        clock.start();
        auto run = settle(state.handleEmailSignIn());
        QVERIFY(QTest::qWaitFor([&] { return run->done; }, 5000));
        QVERIFY(!run->error);

        QCOMPARE(m_env->service.count("GET", QStringLiteral("/auth/me")), 3);
        QVERIFY(clock.elapsed() >= 2 * LoginScreenState::kSessionRetryWait.count());
        QCOMPARE(m_seen->locations, QStringList{location});
        QCOMPARE(m_seen->navigatingFlags, QList<bool>{true});
        QCOMPARE(m_seen->homeRouteAsks, pending ? 0 : 1);
        QVERIFY(m_seen->postAuths.isEmpty());
        QVERIFY(authState().isAuthenticated());
        QVERIFY(!authState().isPostAuthNavigating);
        QVERIFY(!state.isBusy());
        QVERIFY(!state.errorMessage());
        QVERIFY(m_env->capture.lines.contains(
            QStringLiteral("[LoginScreen] Session context null on attempt 3")));
    }

    void signedInWithSessionHandsOver()
    {
        m_env->service.on("POST", QStringLiteral("/auth/login"),
                          FakeService::Reply::json(signInReply()));
        m_env->service.on("GET", QStringLiteral("/auth/me"),
                          FakeService::Reply::json(sessionEnvelope()));
        LoginScreenState& state = makeState();
        state.setEmail(kEmail);
        state.setPassword(kPassword);
        AUTH_AWAIT(settle(state.handleEmailSignIn()));
        QCOMPARE(m_seen->postAuths.size(), 1);
        QCOMPARE(m_seen->postAuths.first().userId(), QStringLiteral("u-1"));
        QCOMPARE(m_env->service.count("GET", QStringLiteral("/auth/me")), 1);
        QVERIFY(authState().isAuthenticated());
        QVERIFY(!authState().isPostAuthNavigating);
    }

    void temporaryProviderUserCollectsEmail()
    {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("isTemporary"), QStringLiteral("true"));
        m_env->web->answerWith(query);
        LoginScreenState& state = makeState();
        AUTH_AWAIT(settle(state.handleMicrosoftSignIn()));

        const QString key = m_env->web->lastSentState();
        QVERIFY(!key.isEmpty());
        QCOMPARE(m_seen->locations, QStringList{QStringLiteral("/collect-email?state=") + key +
                                                QStringLiteral("&isTemporary=true")});
        QVERIFY(!authState().isAuthenticated());
        QVERIFY(!state.isBusy());
        QVERIFY(!state.errorMessage());
    }

    void collectEmailLocationEncodesTheKey()
    {
        QCOMPARE(LoginScreenState::collectEmailLocation(QStringLiteral("a+b/c=d&e f")),
                 QStringLiteral("/collect-email?state=a%2Bb%2Fc%3Dd%26e%20f&isTemporary=true"));
    }

    void providerEndings_data()
    {
        QTest::addColumn<bool>("isX");
        QTest::addColumn<QString>("callbackError");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("notFoundDialogs");
        QTest::newRow("Microsoft window closed")
            << false << QString() << "Microsoft sign-in failed." << 0;
        QTest::newRow("X window closed") << true << QString() << "X sign-in failed." << 0;
        QTest::newRow("Microsoft account not provisioned")
            << false << "account_not_found" << QString() << 1;
    }

    void providerEndings()
    {
        QFETCH(bool, isX);
        QFETCH(QString, callbackError);
        QFETCH(QString, message);
        QFETCH(int, notFoundDialogs);
        if (callbackError.isEmpty()) {
            m_env->web->failWith(WebAuthenticationError::Reason::cancelled);
        } else {
            QUrlQuery query;
            query.addQueryItem(QStringLiteral("error"), callbackError);
            query.addQueryItem(QStringLiteral("error_description"), QStringLiteral("hidden"));
            m_env->web->answerWith(query);
        }
        LoginScreenState& state = makeState();
        AUTH_AWAIT(settle(isX ? state.handleXSignIn() : state.handleMicrosoftSignIn()));
        QCOMPARE(state.errorMessage().value_or(QString()), message);
        QCOMPARE(m_seen->notFoundDialogs, notFoundDialogs);
        QVERIFY(!state.isBusy());
        QVERIFY(!authState().isAuthenticated());
        QVERIFY(m_seen->locations.isEmpty());
    }

    // X reports "access_denied": one prompt; "Switch account" clears the web data, shows the
    // toast and starts the X sign-in again, whose second refusal does not prompt again.
    void xCancelledPromptsOnce_data()
    {
        QTest::addColumn<std::optional<bool>>("answer");
        QTest::addColumn<int>("runs");
        QTest::addColumn<int>("clears");
        QTest::addColumn<QString>("message");
        QTest::newRow("switch account") << std::optional<bool>(true) << 2 << 1 << QString();
        QTest::newRow("not now") << std::optional<bool>(false) << 1 << 0 << "X sign-in failed.";
        QTest::newRow("dismissed") << std::optional<bool>() << 1 << 0 << "X sign-in failed.";
    }

    void xCancelledPromptsOnce()
    {
        QFETCH(std::optional<bool>, answer);
        QFETCH(int, runs);
        QFETCH(int, clears);
        QFETCH(QString, message);
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("error"), QStringLiteral("access_denied"));
        m_env->web->answerWith(query);
        m_confirmAnswer = answer;
        LoginScreenState& state = makeState();
        AUTH_AWAIT(settle(state.handleXSignIn()));
        QCOMPARE(m_seen->confirms, 1);
        QCOMPARE(m_env->web->runs().size(), runs);
        QCOMPARE(m_seen->webDataClears, clears);
        QCOMPARE(m_seen->toasts,
                 clears ? QStringList{QStringLiteral("Switching X account")} : QStringList());
        QCOMPARE(state.errorMessage().value_or(QString()), message);
        QVERIFY(!state.isAccountSwitchPromptOpen());
        QVERIFY(!state.isBusy());
    }

    void forgotPasswordAndBackKeepsTheFields()
    {
        LoginScreenState& state = makeState();
        state.setEmail(kEmail);
        state.setPassword(QStringLiteral("secret1"));
        AUTH_AWAIT(settle(state.handleMicrosoftSignIn()));
        QVERIFY(state.errorMessage());
        state.navigateToForgotPassword();
        QVERIFY(state.isForgotPasswordMode());
        state.backToLogin();
        QVERIFY(!state.isForgotPasswordMode());
        QVERIFY(!state.errorMessage());
        QCOMPARE(state.email(), kEmail);
        QCOMPARE(state.password(), QStringLiteral("secret1"));
    }

private:
    LoginScreenState& makeState()
    {
        const std::shared_ptr<LoginScreenStateSeen> seen = m_seen;
        LoginScreenState::Hooks hooks;
        hooks.navigate = [seen](const QString& location) {
            seen->locations.append(location);
            seen->navigatingFlags.append(authState().isPostAuthNavigating);
        };
        hooks.confirmAccountSwitch = [this, seen]() -> QCoro::Task<std::optional<bool>> {
            ++seen->confirms;
            co_return m_confirmAnswer;
        };
        hooks.showAccountNotFound = [seen]() -> QCoro::Task<void> {
            ++seen->notFoundDialogs;
            co_return;
        };
        hooks.clearWebData = [seen]() -> QCoro::Task<void> {
            ++seen->webDataClears;
            co_return;
        };
        hooks.showInfoToast = [seen](const QString& title, const QString&) {
            seen->toasts.append(title);
        };
        hooks.postAuth = [seen](SessionContext context) -> QCoro::Task<void> {
            seen->postAuths.append(context);
            co_return;
        };
        hooks.homeRoute = [seen]() -> QCoro::Task<QString> {
            ++seen->homeRouteAsks;
            co_return QStringLiteral("/unified-home");
        };
        m_state = std::make_unique<LoginScreenState>(*m_auth, NavigationContext{}, nullptr,
                                                     std::move(hooks));
        return *m_state;
    }

    std::unique_ptr<AuthEnv> m_env;
    std::unique_ptr<AuthService> m_auth;
    std::unique_ptr<LoginScreenState> m_state;
    std::shared_ptr<LoginScreenStateSeen> m_seen;
    std::optional<bool> m_confirmAnswer;
};

KELD_TEST(TestLoginScreenState);
#include "tst_login_screen_state.moc"
