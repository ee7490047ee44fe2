#include "support/test_registry.h"

#include "services/tst_auth_service_env.h"

#include "services/rest/auth/auth_service.h"
#include "state/auth_state.h"
#include "state/team_context_view_model.h"
#include "state/collect_email_page_state.h"

#include <QTest>

#include <memory>

using namespace AuthTest;

namespace {

const QString kSend = QStringLiteral("/oauth/verify-email");
const QString kCheck = QStringLiteral("/oauth/verify-otp");
const QString kStateKey = QStringLiteral("state-key-1");

struct Seen {
    QStringList locations;
    QList<SessionContext> postAuths;
};

} // namespace

class TestCollectEmailPageState final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<AuthEnv>();
        m_auth = std::make_unique<AuthService>();
        m_auth->setRetryDelayBaseForTesting(std::chrono::milliseconds(1));
        m_seen = std::make_shared<Seen>();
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

    void emailCheck_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("check");
        const QString invalid = QStringLiteral("Please enter a valid email address");
        QTest::newRow("plain") << "ana@example.com" << QString();
        QTest::newRow("plus before the @") << "ana+news@example.com" << QString();
        QTest::newRow("six-letter top-level domain") << "ana@example.agency" << QString();
        QTest::newRow("sub-domains and blanks") << "  a.b-c@mail.example.co.uk " << QString();
        QTest::newRow("blanks only") << "   "
                                     << "Please enter your email address";
        QTest::newRow("no domain dot") << "ana@example" << invalid;
        QTest::newRow("one-letter top-level domain") << "ana@example.c" << invalid;
        QTest::newRow("no @") << "ana.example.com" << invalid;
        QTest::newRow("blank inside") << "an a@example.com" << invalid;
    }

    void emailCheck()
    {
        QFETCH(QString, email);
        QFETCH(QString, check);
        QCOMPARE(CollectEmailPageState::emailCheckFor(email), check);
    }

    void invalidEmailSendsNothing()
    {
        CollectEmailPageState& state = makeState();
        state.setEmail(QStringLiteral("   "));
        AUTH_AWAIT(settle(state.sendOtp()));
        QCOMPARE(state.emailCheck(), QStringLiteral("Please enter your email address"));
        QVERIFY(m_env->service.requests().isEmpty());
    }

    // The address's error stays until the address changes, and goes with the first change.
    void theErrorGoesWhenTheAddressChanges()
    {
        CollectEmailPageState& state = makeState();
        state.setEmail(QStringLiteral("ann@"));
        AUTH_AWAIT(settle(state.sendOtp()));
        QCOMPARE(state.emailCheck(), QStringLiteral("Please enter a valid email address"));
        state.setEmail(QStringLiteral("ann@"));
        QCOMPARE(state.emailCheck(), QStringLiteral("Please enter a valid email address"));
        state.setEmail(QStringLiteral("ann@e"));
        QCOMPARE(state.emailCheck(), QString());
    }

    void sendCode_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<ordered_json>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("sent") << 200 << ordered_json{{"verificationKey", "vk-1"}} << QString();
        QTest::newRow("400") << 400 << ordered_json{{"message", "no"}}
                             << "We don't have an account for this email.";
        QTest::newRow("403 with message")
            << 403 << ordered_json{{"message", "  Under review  "}} << "Under review";
        QTest::newRow("403 with error") << 403 << ordered_json{{"error", "Held"}} << "Held";
        QTest::newRow("403 bare") << 403 << ordered_json::object()
                                  << "This account is under review. Please contact support.";
        QTest::newRow("409") << 409 << ordered_json::object()
                             << "Something went wrong. Please try again.";
        QTest::newRow("500") << 500 << ordered_json::object()
                             << "We couldn't send your code. That's a problem on our side, not "
                                "yours. Please try again in a moment.";
        QTest::newRow("no reply") << 0 << ordered_json()
                                  << "Couldn't reach us. Check your connection and try again.";
    }

    void sendCode()
    {
        QFETCH(int, status);
        QFETCH(ordered_json, body);
        QFETCH(QString, message);
        if (status == 0) {
            m_env->service.close();
        } else {
            m_env->service.on("POST", kSend, FakeService::Reply::json(body, status));
        }
        CollectEmailPageState& state = makeState();
        state.setEmail(QStringLiteral(" ana+x@example.agency "));
        AUTH_AWAIT(settle(state.sendOtp()));
        QCOMPARE(state.errorMessage().value_or(QString()), message);
        QCOMPARE(state.isCodeSent(), message.isEmpty());
        QCOMPARE(state.verificationKey(),
                 message.isEmpty() ? std::optional<QString>(QStringLiteral("vk-1")) : std::nullopt);
        QVERIFY(!state.isBusy());
        if (status != 0) {
            const auto sent = m_env->service.requestsTo("POST", kSend);
            QCOMPARE(sent.size(), 1);
            AUTH_JSON_COMPARE(sent.first().json(), (ordered_json{{"stateKey", "state-key-1"},
                                                                 {"email", "ana+x@example.agency"},
                                                                 {"origin", "mobile"}}));
        }
    }

    void changeEmailThenResend()
    {
        m_env->service.on(
            "POST", kSend,
            QList<FakeService::Reply>{FakeService::Reply::json({{"verificationKey", "vk-1"}}),
                                      FakeService::Reply::json({{"verificationKey", "vk-2"}})});
        m_env->service.on("POST", kCheck, FakeService::Reply::json({{"message", "bad"}}, 401));
        CollectEmailPageState& state = makeState();
        state.setEmail(QStringLiteral("ana@example.com"));
        AUTH_AWAIT(settle(state.sendOtp()));
        state.setCode(QStringLiteral("123456"));
        AUTH_AWAIT(settle(state.verifyOtp()));
        QCOMPARE(state.errorMessage(), std::optional<QString>(QStringLiteral(
                                           "Invalid verification code. Please try again.")));
        state.changeEmail();
        QVERIFY(!state.isCodeSent());
        QVERIFY(state.code().isEmpty());
        QVERIFY(!state.errorMessage());
        QCOMPARE(state.email(), QStringLiteral("ana@example.com"));
        AUTH_AWAIT(settle(state.sendOtp()));
        QCOMPARE(state.verificationKey(), std::optional<QString>(QStringLiteral("vk-2")));
    }

    void codeChecksBeforeSending_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("codeSent");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty code") << "  " << true << "Please enter the verification code";
        QTest::newRow("no verification key")
            << "123456" << false << "Verification session expired. Please try again.";
    }

    void codeChecksBeforeSending()
    {
        QFETCH(QString, code);
        QFETCH(bool, codeSent);
        QFETCH(QString, message);
        m_env->service.on("POST", kSend, FakeService::Reply::json({{"verificationKey", "vk-1"}}));
        CollectEmailPageState& state = makeState();
        state.setEmail(QStringLiteral("ana@example.com"));
        if (codeSent) {
            AUTH_AWAIT(settle(state.sendOtp()));
        }
        state.setCode(code);
        AUTH_AWAIT(settle(state.verifyOtp()));
        QCOMPARE(state.errorMessage().value_or(QString()), message);
        QCOMPARE(m_env->service.count("POST", kCheck), 0);
    }

    // A correct code signs in; without a session context the user lands on "/login", signed in.
    void correctCodeSignsIn_data()
    {
        QTest::addColumn<bool>("sessionReadable");
        QTest::newRow("session context") << true;
        QTest::newRow("no session context after three tries") << false;
    }

    void correctCodeSignsIn()
    {
        QFETCH(bool, sessionReadable);
        m_env->service.on("POST", kSend, FakeService::Reply::json({{"verificationKey", "vk-1"}}));
        m_env->service.on("POST", kCheck,
                          FakeService::Reply::json(
                              {{"access_token", kAccess.toStdString()}, {"user", userJson()}}));
        m_env->service.on("GET", QStringLiteral("/auth/me"),
                          sessionReadable ? FakeService::Reply::json(sessionEnvelope())
                                          : FakeService::Reply::json({{"m", "down"}}, 500));
        CollectEmailPageState& state = makeState();
        state.setEmail(QStringLiteral("ana@example.com"));
        AUTH_AWAIT(settle(state.sendOtp()));
        state.setCode(QStringLiteral(" 604182 "));
        AUTH_AWAIT(settle(state.verifyOtp()));

        const auto sent = m_env->service.requestsTo("POST", kCheck);
        QCOMPARE(sent.size(), 1);
        AUTH_JSON_COMPARE(sent.first().json(), (ordered_json{{"otp", "604182"},
                                                             {"verificationKey", "vk-1"},
                                                             {"stateKey", "state-key-1"},
                                                             {"origin", "mobile"}}));
        QVERIFY(authState().isAuthenticated());
        QVERIFY(!authState().isPostAuthNavigating);
        QVERIFY(!state.isBusy());
        if (sessionReadable) {
            QCOMPARE(m_seen->postAuths.size(), 1);
            QVERIFY(m_seen->locations.isEmpty());
        } else {
            QCOMPARE(m_env->service.count("GET", QStringLiteral("/auth/me")), 3);
            QVERIFY(m_seen->postAuths.isEmpty());
            QCOMPARE(m_seen->locations, QStringList{QStringLiteral("/login")});
        }
    }

private:
    CollectEmailPageState& makeState()
    {
        const std::shared_ptr<Seen> seen = m_seen;
        CollectEmailPageState::Hooks hooks;
        hooks.navigate = [seen](const QString& location) { seen->locations.append(location); };
        hooks.postAuth = [seen](SessionContext context) -> QCoro::Task<void> {
            seen->postAuths.append(context);
            co_return;
        };
        m_state =
            std::make_unique<CollectEmailPageState>(*m_auth, kStateKey, nullptr, std::move(hooks));
        return *m_state;
    }

    std::unique_ptr<AuthEnv> m_env;
    std::unique_ptr<AuthService> m_auth;
    std::unique_ptr<CollectEmailPageState> m_state;
    std::shared_ptr<Seen> m_seen;
};

KELD_TEST(TestCollectEmailPageState);
#include "tst_collect_email_page_state.moc"
