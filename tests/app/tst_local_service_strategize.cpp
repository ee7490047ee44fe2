#include "support/fixtures.h"
#include "support/test_registry.h"

#include "local-service/local_service_routes.h"
#include "services/tst_dio_client_support.h"

#include "state/chat/chat_controller.h"
#include "services/rest/onboarding/onboarding_strategize_api.h"
#include "support/await_task.h"

#include <QDir>
#include <QTest>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

// The strategize step of the local-service table, on the hosts the app asks: two goals, the first
// opens a conversation that loads, the second's planning service is busy.
class TestLocalServiceStrategize final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        m_fixture.storeTokens(u"tok-local"_s, u"tok-refresh"_s, 3600'000);
        m_services = LocalServiceRoutes::load(QDir(Fixtures::dir()));
        for (auto& [key, service] : m_services) {
            QVERIFY(service->listen());
        }
        EnvConfig::setHostOverridesForTesting(
            {m_services.at("api")->baseUrl(), m_services.at("auth")->baseUrl(),
             m_services.at("ai")->baseUrl(), m_services.at("sm")->baseUrl()});
    }

    void cleanup()
    {
        m_services.clear();
        m_fixture.tearDown();
    }

    void theStepsGoalsStartTheirSessions()
    {
        const OnboardingStrategizeApi api;
        const QList<StrategizeGoalEntry> goals = TestAwait::awaitTask(api.getState());
        QCOMPARE(goals.size(), 2);
        QCOMPARE(goals.at(0).goalId, u"g-301"_s);
        QCOMPARE(goals.at(1).goalId, u"g-302"_s);

        const StartSessionResult first = TestAwait::awaitTask(api.startSession(u"g-301"_s));
        QCOMPARE(first.conversationId, u"c-301"_s);
        ChatController chat;
        TestAwait::awaitTask(chat.initializeConversation(first.conversationId));
        QCOMPARE(chat.error(), std::optional<QString>());

        bool busy = false;
        try {
            TestAwait::awaitTask(api.startSession(u"g-302"_s));
        } catch (const std::exception&) {
            busy = true;
        }
        QVERIFY(busy);
        TestAwait::awaitTask(api.fallbackProposal(u"g-302"_s));
        TestAwait::awaitTask(api.commit());
    }

private:
    DioTestSupport::Fixture m_fixture;
    LocalServiceRoutes::Services m_services;
};

KELD_TEST(TestLocalServiceStrategize);
#include "tst_local_service_strategize.moc"
