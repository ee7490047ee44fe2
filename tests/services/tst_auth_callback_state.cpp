#include "support/test_registry.h"

#include "tst_auth_service_env.h"

#include "services/rest/auth/account_not_provisioned_exception.h"
#include "services/rest/auth/auth_service.h"
#include "services/rest/auth/user_canceled_sign_in_exception.h"

#include <QTest>
#include <QUrlQuery>

#include <memory>

using namespace AuthTest;

// A provider callback is believed only with the state this run sent: any page shown in the
// sign-in window can send the window to the callback address, and its own words must not reach
// the sign-in screen.
class TestAuthCallbackState final : public QObject {
    Q_OBJECT

    std::unique_ptr<AuthEnv> m_env;
    std::unique_ptr<AuthService> m_auth;

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<AuthEnv>();
        m_auth = std::make_unique<AuthService>();
    }

    void cleanup()
    {
        m_auth.reset();
        m_env.reset();
    }

    void accountNotFoundText_data()
    {
        // "sent": the state of this run; "": none; anything else is sent back instead.
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("shown");
        QTest::newRow("this run's state: the service's words") << "sent"
                                                               << "Ask your admin for access";
        QTest::newRow("another state: the fixed words")
            << "forged" << AccountNotProvisionedException::defaultDescription();
        QTest::newRow("no state: the fixed words")
            << "" << AccountNotProvisionedException::defaultDescription();
    }

    void accountNotFoundText()
    {
        QFETCH(QString, state);
        QFETCH(QString, shown);
        QUrlQuery callback;
        callback.addQueryItem(QStringLiteral("error"), QStringLiteral("account_not_found"));
        callback.addQueryItem(QStringLiteral("error_description"),
                              QStringLiteral("Ask%20your%20admin%20for%20access"));
        if (state == QLatin1String("sent")) {
            m_env->web->answerWith(callback);
        } else {
            m_env->web->answerWith(callback, state.isEmpty() ? std::nullopt : std::optional(state));
        }
        const auto result = settle(m_auth->signInWithProvider(QStringLiteral("microsoft-signin")));
        QVERIFY(QTest::qWaitFor([&] { return result->done; }, 5000));
        QString description;
        try {
            std::rethrow_exception(result->error);
        } catch (const AccountNotProvisionedException& error) {
            description = error.errorDescription();
        } catch (...) {
        }
        QCOMPARE(description, shown);
        QVERIFY(!m_env->secure(QStringLiteral("access_token")).has_value());
    }

    // A forged callback that also carries tokens signs no one in.
    void forgedTokensAreRefused()
    {
        QUrlQuery callback;
        callback.addQueryItem(QStringLiteral("access_token"), kAccess);
        callback.addQueryItem(QStringLiteral("refresh_token"), kRefresh);
        m_env->web->answerWith(callback, QStringLiteral("forged"));
        const auto result = settle(m_auth->signInWithProvider(QStringLiteral("twitter")));
        QVERIFY(QTest::qWaitFor([&] { return result->done; }, 5000));
        QVERIFY(!result->error);
        QCOMPARE(*result->value, false);
        QVERIFY(!m_env->secure(QStringLiteral("access_token")).has_value());
    }
};

KELD_TEST(TestAuthCallbackState);
#include "tst_auth_callback_state.moc"
