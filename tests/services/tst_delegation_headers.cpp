#include "support/await_task.h"
#include "support/team_session_support.h"
#include "support/test_registry.h"
#include "tst_dio_client_support.h"

#include "state/team_context_view_model.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace DioTestSupport;
using Reply = FakeService::Reply;

namespace {

SessionTeamMembership membership(const QString& leaderId)
{
    return SessionTeamMembership(
        SessionTeamMembership::Fields{.leaderId = leaderId, .leaderName = QStringLiteral("Lea")});
}

} // namespace

// The workspace chosen in the team holder reaches the service as the delegation headers of the
// very next request.
class TestDelegationHeaders final : public QObject {
    Q_OBJECT

private:
    Fixture m;

private Q_SLOTS:
    void init()
    {
        QVERIFY(TeamSessionSupport::signInWithTeams(
            m, {membership(QStringLiteral("L1")), membership(QStringLiteral("u-1"))}));
    }

    void cleanup()
    {
        TeamContextViewModel::setSessionSourceForTesting({});
        m.tearDown();
    }

    void nextRequestCarriesTheWorkspace_data()
    {
        QTest::addColumn<QString>("leaderId");
        QTest::addColumn<QString>("apiBasePath");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("expected");
        QTest::newRow("another leader's workspace") << "L1"
                                                    << ""
                                                    << "/tasks"
                                                    << "" << true;
        QTest::newRow("own id as leader") << "u-1"
                                          << ""
                                          << "/tasks"
                                          << "" << false;
        QTest::newRow("auth path") << "L1"
                                   << ""
                                   << "/auth/me"
                                   << "" << false;
        QTest::newRow("oauth path") << "L1"
                                    << ""
                                    << "/oauth/x/connect"
                                    << "" << false;
        QTest::newRow("consent path") << "L1"
                                      << ""
                                      << "/user/ai-consent"
                                      << "" << false;
        QTest::newRow("below the consent path") << "L1"
                                                << ""
                                                << "/user/ai-consent/grant"
                                                << "" << false;
        QTest::newRow("auth as a later segment") << "L1"
                                                 << ""
                                                 << "/tasks/auth/list"
                                                 << "" << true;
        QTest::newRow("oauth inside the query") << "L1"
                                                << ""
                                                << "/search"
                                                << "/oauth/" << true;
        QTest::newRow("longer name than consent") << "L1"
                                                  << ""
                                                  << "/user/ai-consent-log"
                                                  << "" << true;
        QTest::newRow("auth path below a host base path") << "L1"
                                                          << "/v1"
                                                          << "/auth/me"
                                                          << "" << false;
        QTest::newRow("ordinary path below a host base path") << "L1"
                                                              << "/v1"
                                                              << "/tasks"
                                                              << "" << true;
    }

    void nextRequestCarriesTheWorkspace()
    {
        QFETCH(QString, leaderId);
        QFETCH(QString, apiBasePath);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(bool, expected);
        const QString base = m.fake().baseUrl();
        EnvConfig::setHostOverridesForTesting({base + apiBasePath, base, base, base});
        m.fake().on("GET", apiBasePath + path, Reply::empty(204));

        TeamContextViewModel team;
        TestAwait::awaitTask(team.setCurrentTeam(leaderId, membership(leaderId)));
        auto request = HttpRequest::get(path);
        if (!query.isEmpty()) {
            request.query = {{QStringLiteral("q"), query}};
        }
        TestAwait::awaitTask(DioClient::instance().request(request));

        const auto sent = m.fake().requestsTo("GET", apiBasePath + path);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].hasHeader("X-Morvesta-Effected-Id"), expected);
        QCOMPARE(sent[0].hasHeader("X-Morvesta-Effector-Id"), expected);
        if (expected) {
            QCOMPARE(sent[0].header("X-Morvesta-Effected-Id"), leaderId.toUtf8());
            QCOMPARE(sent[0].header("X-Morvesta-Effector-Id"), QByteArray("u-1"));
        }
    }

    // A listener that loads data when told of the switch already speaks for the new workspace,
    // and one told of the return to personal no longer does.
    void listenersRequestInTheNewWorkspace()
    {
        m.fake().on("GET", QStringLiteral("/tasks"), Reply::empty(204));
        TeamContextViewModel team;
        std::vector<std::shared_ptr<Pending>> loads;
        connect(&team, &TeamContextViewModel::changed, this,
                [&] { loads.push_back(start(HttpRequest::get(QStringLiteral("/tasks")))); });
        TestAwait::awaitTask(team.setCurrentTeam(QStringLiteral("L1"), membership("L1")));
        QTRY_VERIFY_WITH_TIMEOUT(loads.back()->done, 5000);
        TestAwait::awaitTask(team.clearAndNavigateToPersonal());
        QTRY_VERIFY_WITH_TIMEOUT(loads.back()->done, 5000);
        const auto sent = m.fake().requestsTo("GET", QStringLiteral("/tasks"));
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].header("X-Morvesta-Effected-Id"), QByteArray("L1"));
        QVERIFY(!sent[1].hasHeader("X-Morvesta-Effected-Id"));
    }
};

KELD_TEST(TestDelegationHeaders);
#include "tst_delegation_headers.moc"
