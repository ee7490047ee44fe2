#include "support/await_task.h"
#include "support/message_capture.h"
#include "support/test_registry.h"

#include "services/app_wide/service_locator.h"
#include "services/stores/data_cache.h"
#include "services/stores/preferences_store.h"
#include "state/dashboard/widget_orchestrator.h"
#include "state/navigation_sink.h"
#include "state/post_auth_navigation.h"
#include "state/team_context_view_model.h"
#include "state/team_switching.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// How the own workspace appears in the session.
enum class Own { none, absent, notOnboarded, onboarded };

SessionTeamMembership membership(const QString& leaderId)
{
    return SessionTeamMembership(SessionTeamMembership::Fields{
        .leaderId = leaderId, .leaderName = QStringLiteral("Leader ") + leaderId});
}

SessionContext session(Own own, const QStringList& leaders, int supported)
{
    SessionContext::Fields fields{.userId = QStringLiteral("u-1")};
    fields.hasOwnWorkspace = own != Own::none;
    if (own == Own::notOnboarded || own == Own::onboarded) {
        fields.ownWorkspace = OwnWorkspace(own == Own::onboarded);
    }
    SessionContext::Memberships memberships;
    for (const QString& leader : leaders) {
        memberships.append(membership(leader));
    }
    fields.teamMemberships = std::make_shared<const SessionContext::Memberships>(memberships);
    for (int i = 0; i < supported; ++i) {
        fields.supporterOf.append(SupporterOf(QStringLiteral("op-%1").arg(i)));
    }
    return SessionContext(std::move(fields));
}

} // namespace

Q_DECLARE_METATYPE(Own)

class TestPostAuthNavigation final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::optional<SessionContext> m_session;
    QStringList m_locations;
    QString m_home = QStringLiteral("/dashboard");

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        PreferencesStore::instance().reloadFrom(m_dir->filePath(QStringLiteral("prefs.json")));
        m_locations.clear();
        m_home = QStringLiteral("/dashboard");
        m_session.reset();
        NavigationSink::instance().setHandler(
            [this](const QString& location) { m_locations.append(location); });
        PostAuthNavigation::setHomeRoute([this] { return m_home; });
        TeamContextViewModel::setSessionSourceForTesting([this] { return m_session; });
    }

    void cleanup()
    {
        // The switch guard of one test must not reach into the next.
        QTRY_VERIFY_WITH_TIMEOUT(!TeamSwitching::isSwitchInProgress(), 2000);
        (void)TeamSwitching::takeSwitchTarget();
        NavigationSink::instance().setHandler({});
        PostAuthNavigation::setHomeRoute({});
        TeamContextViewModel::setSessionSourceForTesting({});
        ServiceLocator::instance().resetForTesting();
        m_dir.reset();
    }

    void landing_data()
    {
        QTest::addColumn<Own>("own");
        QTest::addColumn<QStringList>("leaders");
        QTest::addColumn<int>("supported");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("active");
        QTest::addColumn<int>("published");
        QTest::addColumn<QString>("line");
        const QStringList two{QStringLiteral("L1"), QStringLiteral("L2")};
        QTest::newRow("operator without a workspace record") << Own::absent << two << 0 << ""
                                                             << "/dashboard"
                                                             << "/onboarding/walker"
                                                             << "" << 0 << "";
        QTest::newRow("operator not onboarded") << Own::notOnboarded << QStringList{} << 0 << ""
                                                << "/dashboard"
                                                << "/onboarding/walker"
                                                << "" << 0 << "";
        QTest::newRow("onboarded operator without memberships")
            << Own::onboarded << QStringList{} << 0 << "L1"
            << "/dashboard"
            << "/dashboard"
            << "" << 0 << "[PostAuthNav] Operator going to dashboard";
        QTest::newRow("onboarded operator in the narrow layout")
            << Own::onboarded << QStringList{} << 0 << ""
            << "/unified-home"
            << "/unified-home"
            << "" << 0 << "";
        QTest::newRow("onboarded operator returns to the stored team")
            << Own::onboarded << two << 0 << "L2"
            << "/dashboard"
            << "/dashboard"
            << "L2" << 2 << "[PostAuthNav] Operator restoring team context: Leader L2";
        QTest::newRow("onboarded operator with a stored id of no team")
            << Own::onboarded << two << 0 << "L9"
            << "/dashboard"
            << "/dashboard"
            << "" << 2 << "";
        QTest::newRow("single member whatever is stored")
            << Own::none << QStringList{QStringLiteral("L1")} << 0 << "L9"
            << "/dashboard"
            << "/dashboard"
            << "L1" << 0 << "[PostAuthNav] Setting team context for: Leader L1";
        QTest::newRow("multi member without a stored id")
            << Own::none << two << 0 << ""
            << "/dashboard"
            << "/team-selector"
            << "" << 0 << "[PostAuthNav] Showing team selector";
        QTest::newRow("multi member with a stored id of no team") << Own::none << two << 0 << "L9"
                                                                  << "/dashboard"
                                                                  << "/team-selector"
                                                                  << "" << 0 << "";
        QTest::newRow("multi member with a stored team")
            << Own::none << two << 0 << "L1"
            << "/unified-home"
            << "/unified-home"
            << "L1" << 0 << "[PostAuthNav] Restoring last team: Leader L1";
        QTest::newRow("supporter only")
            << Own::none << QStringList{} << 2 << ""
            << "/dashboard"
            << "/supporter-home"
            << "" << 0 << "[PostAuthNav] Supporter going to supporter-home";
        QTest::newRow("nothing at all") << Own::none << QStringList{} << 0 << ""
                                        << "/dashboard"
                                        << "/onboarding/walker"
                                        << "" << 0
                                        << "[PostAuthNav] capacities — hasOwnWorkspace=false "
                                           "teamMemberships=0 supporterOf=0";
    }

    void landing()
    {
        QFETCH(Own, own);
        QFETCH(QStringList, leaders);
        QFETCH(int, supported);
        QFETCH(QString, stored);
        QFETCH(QString, home);
        QFETCH(QString, location);
        QFETCH(QString, active);
        QFETCH(int, published);
        QFETCH(QString, line);
        if (!stored.isEmpty()) {
            PreferencesStore::instance().setString(QStringLiteral("lastLeaderId"), stored);
        }
        m_home = home;
        m_session = session(own, leaders, supported);
        QObject page;
        TeamContextViewModel team;
        MessageCapture capture;
        TestAwait::awaitTask(PostAuthNavigation::handlePostAuth(&page, &team, *m_session));

        QCOMPARE(m_locations, QStringList{location});
        QCOMPARE(team.currentLeaderId().value_or(QString()), active);
        QCOMPARE(team.availableTeams().size(), published);
        if (!line.isEmpty()) {
            QVERIFY2(capture.lines.contains(line), qPrintable(capture.lines.join('\n')));
        }
    }

    void closedPageNavigatesNowhere()
    {
        m_session = session(Own::onboarded, {QStringLiteral("L1")}, 0);
        TeamContextViewModel team;
        QPointer<QObject> page = new QObject;
        delete page.data();
        TestAwait::awaitTask(PostAuthNavigation::handlePostAuth(page, &team, *m_session));
        QVERIFY(m_locations.isEmpty());
    }

    void switchTargets_data()
    {
        QTest::addColumn<QString>("leaderName");
        QTest::addColumn<bool>("personal");
        QTest::addColumn<QString>("location");
        QTest::newRow("plain name") << "Ana" << false << "/switching?target=Ana";
        QTest::newRow("ampersand and blank")
            << "Ana & Ben" << false << "/switching?target=Ana%20%26%20Ben";
        QTest::newRow("own account") << "" << true << "/switching?target=your%20account";
    }

    void switchTargets()
    {
        QFETCH(QString, leaderName);
        QFETCH(bool, personal);
        QFETCH(QString, location);
        if (personal) {
            TestAwait::awaitTask(TeamSwitching::switchToPersonal());
        } else {
            TestAwait::awaitTask(TeamSwitching::switchToTeam(SessionTeamMembership(
                SessionTeamMembership::Fields{.leaderId = "L1", .leaderName = leaderName})));
        }
        QCOMPARE(m_locations, QStringList{location});
        const auto target = TeamSwitching::takeSwitchTarget();
        QCOMPARE(target.has_value(), !personal);
        if (target) {
            QCOMPARE(target->leaderName(), leaderName);
        }
    }

    void repeatedSwitchWithinTheGuardDoesNothing()
    {
        TestAwait::awaitTask(TeamSwitching::switchToTeam(membership(QStringLiteral("L1"))));
        TestAwait::awaitTask(TeamSwitching::switchToTeam(membership(QStringLiteral("L2"))));
        TestAwait::awaitTask(TeamSwitching::switchToPersonal());
        QCOMPARE(m_locations, QStringList{QStringLiteral("/switching?target=Leader%20L1")});
        QCOMPARE(TeamSwitching::takeSwitchTarget()->leaderId(), QStringLiteral("L1"));
        QTRY_VERIFY_WITH_TIMEOUT(!TeamSwitching::isSwitchInProgress(), 2000);
        TestAwait::awaitTask(TeamSwitching::switchToTeam(membership(QStringLiteral("L2"))));
        QCOMPARE(m_locations.size(), 2);
        QCOMPARE(m_locations.last(), QStringLiteral("/switching?target=Leader%20L2"));
    }

    void failedNavigationReachesTheCallerAndTheGuardStillEnds()
    {
        NavigationSink::instance().setHandler(
            [](const QString&) { throw std::runtime_error("no router"); });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 TestAwait::awaitTask(TeamSwitching::switchToPersonal()));
        QVERIFY(TeamSwitching::isSwitchInProgress());
        QTRY_VERIFY_WITH_TIMEOUT(!TeamSwitching::isSwitchInProgress(), 2000);
    }

    void flushTeamCaches_data()
    {
        QTest::addColumn<bool>("withOrchestrator");
        QTest::newRow("before the dashboard exists") << false;
        QTest::newRow("with the dashboard") << true;
    }

    void flushTeamCaches()
    {
        QFETCH(bool, withOrchestrator);
        auto& prefs = PreferencesStore::instance();
        prefs.setString(QStringLiteral("profile_data"), QStringLiteral("{}"));
        prefs.setString(QStringLiteral("user_prompts_data"), QStringLiteral("{}"));
        prefs.setString(QStringLiteral("leader_context_L1_data"), QStringLiteral("{}"));
        prefs.setString(QStringLiteral("lastLeaderId"), QStringLiteral("L1"));
        if (withOrchestrator) {
            ServiceLocator::instance().setWidgetOrchestrator(
                std::make_unique<WidgetOrchestrator>());
        }
        MessageCapture capture;
        TestAwait::awaitTask(TeamSwitching::flushTeamCaches());
        for (const char* key : {"profile_data", "user_prompts_data", "leader_context_L1_data"}) {
            QVERIFY2(!prefs.contains(QLatin1String(key)), key);
        }
        QVERIFY(prefs.contains(QStringLiteral("lastLeaderId")));
        QVERIFY(capture.lines.contains(QStringLiteral("[ServiceLocator] Reset for team switch")));
    }
};

KELD_TEST(TestPostAuthNavigation);
#include "tst_post_auth_navigation.moc"
