#include "support/test_registry.h"

#include "services/tst_auth_service_env.h"

#include "services/rest/auth/auth_service.h"
#include "state/forgot_password_screen_state.h"
#include "state/reset_password_screen_state.h"

#include <QTest>

#include <functional>
#include <memory>

using namespace AuthTest;

namespace {

const QString kRequest = QStringLiteral("/auth/reset-password/request");
const QString kVerify = QStringLiteral("/auth/reset-password/verify");
const QString kServerSide = QStringLiteral(
    "We couldn't send your code. That's a problem on our side, not yours. Please try again in a "
    "moment.");
const QString kNoReply = QStringLiteral("Couldn't reach us. Check your connection and try again.");

} // namespace

class TestPasswordResetStates final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<AuthEnv>();
        m_auth = std::make_unique<AuthService>();
    }

    void cleanup()
    {
        const QStringList leaked = m_env->leakedSecrets();
        m_auth.reset();
        m_env.reset();
        QVERIFY2(leaked.isEmpty(), qPrintable(leaked.join(QLatin1Char(','))));
    }

    void resetButtonRule_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<bool>("enabled");
        const QString good = QStringLiteral("longenough");
        QTest::newRow("three characters") << "123" << good << good << false;
        QTest::newRow("four characters") << "1234" << good << good << true;
        QTest::newRow("blanks do not count") << " 123 " << good << good << false;
        QTest::newRow("seven-character password") << "1234"
                                                  << "1234567"
                                                  << "1234567" << false;
        QTest::newRow("eight-character password") << "1234"
                                                  << "12345678"
                                                  << "12345678" << true;
        QTest::newRow("trailing blank differs") << "1234" << good << (good + " ") << false;
    }

    void resetButtonRule()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(bool, enabled);
        ForgotPasswordScreenState state(*m_auth);
        state.setCode(code);
        state.setNewPassword(password);
        state.setConfirmation(confirmation);
        QCOMPARE(state.canResetPassword(), enabled);
    }

    void sendButtonRule()
    {
        ForgotPasswordScreenState state(*m_auth);
        state.setEmail(QStringLiteral("   "));
        QVERIFY(!state.canSendCode());
        state.setEmail(QStringLiteral("ana.example.com"));
        QVERIFY(!state.canSendCode());
        state.setEmail(QStringLiteral(" ana@example.com "));
        QVERIFY(state.canSendCode());
    }

    // The code request's outcomes and their texts.
    void codeRequest_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<ordered_json>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("codeSent");
        QTest::newRow("sent") << 200 << ordered_json{{"ok", true}} << QString() << true;
        QTest::newRow("404") << 404 << ordered_json::object()
                             << "We don't have an account for that email." << false;
        QTest::newRow("400 without message")
            << 400 << ordered_json::object() << "That email address looks incomplete." << false;
        QTest::newRow("400 with message")
            << 400 << ordered_json{{"message", "  Use your work address.  "}}
            << "Use your work address." << false;
        QTest::newRow("403 without message")
            << 403 << ordered_json::object()
            << "This account is under review. Please contact support." << false;
        QTest::newRow("403 with error text")
            << 403 << ordered_json{{"error", "Locked"}} << "Locked" << false;
        QTest::newRow("409") << 409 << ordered_json{{"message", "conflict"}}
                             << "Something went wrong. Please try again." << false;
        QTest::newRow("429") << 429 << ordered_json::object()
                             << "Too many attempts. Please wait a few minutes and try again."
                             << false;
        QTest::newRow("502") << 502 << ordered_json::object() << kServerSide << false;
        QTest::newRow("no reply") << 0 << ordered_json() << kNoReply << false;
    }

    void codeRequest()
    {
        QFETCH(int, status);
        QFETCH(ordered_json, body);
        QFETCH(QString, message);
        QFETCH(bool, codeSent);
        if (status == 0) {
            m_env->service.close();
        } else {
            m_env->service.on("POST", kRequest, FakeService::Reply::json(body, status));
        }
        ForgotPasswordScreenState state(*m_auth);
        state.setEmail(QStringLiteral(" ana@example.com "));
        AUTH_AWAIT(settle(state.handlePasswordReset()));
        QCOMPARE(state.errorMessage().value_or(QString()), message);
        QCOMPARE(state.isCodeSent(), codeSent);
        QVERIFY(!state.isBusy());
        if (status != 0) {
            const auto sent = m_env->service.requestsTo("POST", kRequest);
            QCOMPARE(sent.size(), 1);
            AUTH_JSON_COMPARE(sent.first().json(), (ordered_json{{"email", "ana@example.com"}}));
        }
    }

    void newPasswordWithCode_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<ordered_json>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("done");
        QTest::newRow("reset") << 200 << ordered_json::object() << QString() << true;
        QTest::newRow("refused with message")
            << 400 << ordered_json{{"message", "Code expired"}} << "Code expired" << false;
        QTest::newRow("refused without message")
            << 400 << ordered_json::object() << "That code did not work. Please request a new one."
            << false;
        QTest::newRow("no reply") << 0 << ordered_json() << kNoReply << false;
    }

    void newPasswordWithCode()
    {
        QFETCH(int, status);
        QFETCH(ordered_json, body);
        QFETCH(QString, message);
        QFETCH(bool, done);
        m_env->service.on("POST", kRequest, FakeService::Reply::json(ordered_json::object()));
        ForgotPasswordScreenState state(*m_auth);
        state.setEmail(QStringLiteral("ana@example.com "));
        AUTH_AWAIT(settle(state.handlePasswordReset()));
        QVERIFY(state.isCodeSent());
        if (status == 0) {
            m_env->service.close();
        } else {
            m_env->service.on("POST", kVerify, FakeService::Reply::json(body, status));
        }
        state.setCode(QStringLiteral(" ") + kCode + QStringLiteral(" "));
        state.setNewPassword(kNewPassword);
        state.setConfirmation(kNewPassword);
        QVERIFY(state.canResetPassword());
        AUTH_AWAIT(settle(state.handleResetPassword()));
        QCOMPARE(state.errorMessage().value_or(QString()), message);
        QCOMPARE(state.isResetDone(), done);
        QVERIFY(!state.isBusy());
        if (status != 0) {
            const auto sent = m_env->service.requestsTo("POST", kVerify);
            QCOMPARE(sent.size(), 1);
            AUTH_JSON_COMPARE(sent.first().json(),
                              (ordered_json{{"email", "ana@example.com"},
                                            {"token", kCode.toStdString()},
                                            {"newPassword", kNewPassword.toStdString()}}));
        }
    }

    // The reset-link page checks before it sends anything.
    void resetLinkChecks_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << ""
                               << "Please enter a new password";
        QTest::newRow("seven characters") << "1234567"
                                          << "1234567"
                                          << "Password must be at least 8 characters";
        QTest::newRow("trailing blank") << "12345678"
                                        << "12345678 "
                                        << "Passwords do not match";
    }

    void resetLinkChecks()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        ResetPasswordScreenState state(*m_auth, QStringLiteral("ana@example.com"),
                                       QStringLiteral("tok"));
        state.setNewPassword(password);
        state.setConfirmation(confirmation);
        AUTH_AWAIT(settle(state.handleResetPassword()));
        QCOMPARE(state.errorMessage().value_or(QString()), message);
        QVERIFY(m_env->service.requests().isEmpty());
    }

    void resetLinkSends_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<ordered_json>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("reset") << 200 << ordered_json::object() << QString();
        QTest::newRow("refused without message")
            << 410 << ordered_json::object()
            << "That reset link did not work. Please request a new one.";
        QTest::newRow("refused with message")
            << 400 << ordered_json{{"error", "Link used"}} << "Link used";
    }

    // A link without query values sends empty e-mail and token; the answer decides.
    void resetLinkSends()
    {
        QFETCH(int, status);
        QFETCH(ordered_json, body);
        QFETCH(QString, message);
        m_env->service.on("POST", kVerify, FakeService::Reply::json(body, status));
        ResetPasswordScreenState state(*m_auth, QString(), QString());
        state.setNewPassword(kNewPassword);
        state.setConfirmation(kNewPassword);
        AUTH_AWAIT(settle(state.handleResetPassword()));
        QCOMPARE(state.errorMessage().value_or(QString()), message);
        QCOMPARE(state.isResetDone(), message.isEmpty());
        QVERIFY(!state.isBusy());
        const auto sent = m_env->service.requestsTo("POST", kVerify);
        QCOMPARE(sent.size(), 1);
        AUTH_JSON_COMPARE(sent.first().json(),
                          (ordered_json{{"email", ""},
                                        {"token", ""},
                                        {"newPassword", kNewPassword.toStdString()}}));
    }

    // A reply that arrives after its screen was closed changes nothing on either screen.
    void replyAfterCloseIsDropped_data()
    {
        QTest::addColumn<bool>("withLink");
        QTest::newRow("code screen") << false;
        QTest::newRow("reset link") << true;
    }

    void replyAfterCloseIsDropped()
    {
        QFETCH(bool, withLink);
        bool shown = true;
        const auto isShown = [&shown] { return shown; };
        m_env->service.on("POST", kVerify,
                          FakeService::Reply::json(ordered_json::object())
                              .withDelay(std::chrono::milliseconds(50)));
        std::unique_ptr<SignInFormState> screen;
        std::function<QCoro::Task<void>()> reset;
        std::function<bool()> done;
        if (withLink) {
            auto state = std::make_unique<ResetPasswordScreenState>(
                *m_auth, QStringLiteral("ana@example.com"), QStringLiteral("tok"), isShown);
            state->setNewPassword(kNewPassword);
            state->setConfirmation(kNewPassword);
            reset = [s = state.get()] { return s->handleResetPassword(); };
            done = [s = state.get()] { return s->isResetDone(); };
            screen = std::move(state);
        } else {
            m_env->service.on("POST", kRequest, FakeService::Reply::json(ordered_json::object()));
            auto state = std::make_unique<ForgotPasswordScreenState>(*m_auth, isShown);
            state->setEmail(QStringLiteral("ana@example.com"));
            AUTH_AWAIT(settle(state->handlePasswordReset()));
            state->setCode(kCode);
            state->setNewPassword(kNewPassword);
            state->setConfirmation(kNewPassword);
            reset = [s = state.get()] { return s->handleResetPassword(); };
            done = [s = state.get()] { return s->isResetDone(); };
            screen = std::move(state);
        }
        auto settled = settle(reset());
        QVERIFY(screen->isBusy());
        shown = false;
        AUTH_AWAIT(settled);
        QCOMPARE(m_env->service.requestsTo("POST", kVerify).size(), 1);
        QVERIFY(!done());
        QVERIFY(!screen->errorMessage());
    }

private:
    std::unique_ptr<AuthEnv> m_env;
    std::unique_ptr<AuthService> m_auth;
};

KELD_TEST(TestPasswordResetStates);
#include "tst_password_reset_states.moc"
