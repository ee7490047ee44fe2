#include "support/test_registry.h"

#include "controller_close_check.h"
#include "services/tst_auth_service_env.h"

#include "services/rest/auth/auth_service.h"
#include "state/onboarding/ai_consent_controller.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace AuthTest;

namespace AiConsentControllerTest {

const QString kConsentPath = QStringLiteral("/user/ai-consent");
const QString kLogoutPath = QStringLiteral("/auth/logout");

} // namespace AiConsentControllerTest

using namespace AiConsentControllerTest;

class TestAiConsentController final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_env = std::make_unique<AuthEnv>(); }
    void cleanup() { m_env.reset(); }

    // Agree: the save is the busy state until it ends; a refused grant shows the line and stays,
    // a saved one without a session to refresh from asks for the home route.
    void agreeOutcomes_data()
    {
        QTest::addColumn<int>("grantStatus");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("homes");
        QTest::newRow("refused") << 500 << QString::fromUtf8(AiConsentController::kGrantFailed)
                                 << 0;
        QTest::newRow("saved, no session") << 200 << QString() << 1;
    }
    void agreeOutcomes()
    {
        QFETCH(int, grantStatus);
        QFETCH(QString, error);
        QFETCH(int, homes);
        m_env->service.on(
            "PUT", kConsentPath,
            grantStatus == 200
                ? FakeService::Reply::json(
                      {{"status", "ok"}, {"data", {{"granted", true}, {"requiresConsent", false}}}})
                : FakeService::Reply::json({{"message", "no"}}, grantStatus));
        AuthService auth;
        AiConsentController controller({&auth});
        QSignalSpy home(&controller, &AiConsentController::homeRequested);
        QSignalSpy signedOut(&controller, &AiConsentController::signedOut);
        controller.agree();
        QVERIFY(controller.isSaving());
        controller.agree();
        controller.notNow();
        QTRY_VERIFY(!controller.isSaving());
        QCOMPARE(m_env->service.count("PUT", kConsentPath), 1);
        QCOMPARE(m_env->service.count("POST", kLogoutPath), 0);
        QCOMPARE(controller.errorText().value_or(QString()), error);
        QCOMPARE(home.count(), homes);
        QCOMPARE(signedOut.count(), 0);
    }

    // Not now signs out once and leaves even when the sign-out fails; it clears the line of a
    // refused grant at once.
    void notNowLeavesOnce()
    {
        m_env->service.on("PUT", kConsentPath, FakeService::Reply::json({{"message", "no"}}, 500));
        AuthService auth;
        AiConsentController controller({&auth});
        QSignalSpy signedOut(&controller, &AiConsentController::signedOut);
        controller.agree();
        QTRY_VERIFY(controller.errorText().has_value());
        controller.notNow();
        QVERIFY(!controller.errorText());
        QVERIFY(controller.isSigningOut());
        controller.notNow();
        controller.agree();
        QTRY_COMPARE(signedOut.count(), 1);
        QVERIFY(!controller.isSigningOut());
        QCOMPARE(m_env->service.count("PUT", kConsentPath), 1);
    }

    // The page closed while the grant runs: the PUT is aborted and nothing is announced after.
    void closedMidGrantCancels()
    {
        auto auth = std::make_unique<AuthService>();
        ControllerCloseCheck::closesMidRequest<AiConsentController>(
            m_env->service, "PUT", kConsentPath,
            std::make_unique<AiConsentController>(AiConsentController::Inputs{auth.get()}),
            [](AiConsentController& controller) { controller.agree(); });
    }

private:
    std::unique_ptr<AuthEnv> m_env;
};

KELD_TEST(TestAiConsentController);
#include "tst_ai_consent_controller.moc"
