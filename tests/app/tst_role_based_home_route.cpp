#include "services/tst_auth_service_env.h"
#include "support/test_registry.h"

#include "app/my_app.h"
#include "services/app_wide/service_locator.h"
#include "services/rest/auth/auth_service.h"
#include "state/navigation_context.h"
#include "state/post_auth_navigation.h"
#include "state/role_based_navigation.h"
#include "state/team_context_view_model.h"
#include "support/await_task.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

using AuthTest::AuthEnv;
using AuthTest::settle;
using nlohmann::ordered_json;

namespace {

const QString kReauthLine =
    QStringLiteral("[RoleBasedNav] ⚠️ No session context - forcing re-auth");

FakeService::Reply ownerReply(bool onboarded)
{
    return FakeService::Reply::json(
        ordered_json{{"status", "success"},
                     {"data",
                      {{"userId", "u-1"},
                       {"hasOwnWorkspace", true},
                       {"ownWorkspace", {{"onboardingComplete", onboarded}}}}}});
}

FakeService::Reply failedReply()
{
    return FakeService::Reply::json({{"message", "down"}}, 500);
}

SessionTeamMembership leader()
{
    return SessionTeamMembership(SessionTeamMembership::Fields{
        .leaderId = QStringLiteral("L1"), .leaderName = QStringLiteral("Leader One")});
}

} // namespace

class TestRoleBasedHomeRoute final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<AuthEnv>();
        m_env->putSecure(QStringLiteral("access_token"), QStringLiteral("tok-home-route-test"));
        // No cached session: any membership may be made active.
        TeamContextViewModel::setSessionSourceForTesting(
            [] { return std::optional<SessionContext>(); });
    }

    void cleanup()
    {
        // The reads cached their session in the process-wide service; later tests expect none.
        ServiceLocator::instance().authService().clearCachedSessionContext();
        TeamContextViewModel::setSessionSourceForTesting({});
        m_env.reset();
    }

    void afterTheRead_data()
    {
        QTest::addColumn<FakeService::Reply>("reply");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("activeLeader");
        QTest::addColumn<bool>("closedDuringRead");
        QTest::addColumn<QString>("route");

        QTest::newRow("onboarded owner in a wide window")
            << ownerReply(true) << 840.0 << false << false << "/dashboard";
        QTest::newRow("onboarded owner in a narrow window")
            << ownerReply(true) << 839.0 << false << false << "/unified-home";
        QTest::newRow("owner not onboarded")
            << ownerReply(false) << 840.0 << true << false << "/onboarding/walker";
        QTest::newRow("failed read with an active leader")
            << failedReply() << 839.0 << true << false << "/unified-home";
        QTest::newRow("failed read without an active leader")
            << failedReply() << 840.0 << false << false << "/login";
        QTest::newRow("page closed during the read")
            << ownerReply(true) << 840.0 << true << true << "/login";
    }

    void afterTheRead()
    {
        QFETCH(FakeService::Reply, reply);
        QFETCH(double, width);
        QFETCH(bool, activeLeader);
        QFETCH(bool, closedDuringRead);
        QFETCH(QString, route);
        TeamContextViewModel team;
        if (activeLeader) {
            TestAwait::awaitTask(team.setCurrentTeam(QStringLiteral("L1"), leader()));
        }
        auto page = std::make_unique<QObject>();
        m_env->service.on("GET", "/auth/me", [&, reply](const FakeService::RecordedRequest&) {
            if (closedDuringRead) {
                page.reset();
            }
            return reply;
        });
        m_env->capture.lines.clear();

        const auto result = settle(RoleBasedNavigation::getHomeRoute(
            NavigationContext{.teamContext = &team, .windowWidth = width, .owner = page.get()}));
        AUTH_AWAIT(result);

        QCOMPARE(*result->value, route);
        QCOMPARE(m_env->service.count("GET", "/auth/me"), 1);
        QCOMPARE(m_env->capture.lines.contains(kReauthLine), route == QLatin1String("/login"));
    }

    void theRootInstallsTheRoutersHome_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("home");
        QTest::newRow("expanded window") << 840 << "/dashboard";
        QTest::newRow("narrow window") << 839 << "/unified-home";
    }

    void theRootInstallsTheRoutersHome()
    {
        QFETCH(int, width);
        QFETCH(QString, home);
        const QString withoutRoot = PostAuthNavigation::homeRoute();
        auto app = std::make_unique<MyApp>(std::function<void()>());
        app->resize(width, 600);
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.get()));

        QCOMPARE(PostAuthNavigation::homeRoute(), home);

        app.reset();
        QCOMPARE(PostAuthNavigation::homeRoute(), withoutRoot);
    }

private:
    std::unique_ptr<AuthEnv> m_env;
};

KELD_TEST(TestRoleBasedHomeRoute);
#include "tst_role_based_home_route.moc"
