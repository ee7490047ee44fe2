#include "chat_rest_test_host.h"
#include "support/test_registry.h"

#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/rest/onboarding/onboarding_team_invites_api.h"
#include "utils/json_read.h"

#include <QTest>

#include <stdexcept>

namespace TeamInvitesApiTest {

using namespace ChatRestTest;

QByteArray invitesQ(QByteArray text)
{
    return text.replace('\'', '"');
}

TeamInvitesSaveResult saveWith(ChatRestTestHost& host, const QByteArray& reply,
                               QList<TeamInvite> invites = {})
{
    host.fake.on("POST", "/onboarding/team-invites", replyOf(200, invitesQ(reply)));
    return TestAwait::awaitTask(
        OnboardingTeamInvitesApi(DioClient::instance()).save(std::move(invites)));
}

} // namespace TeamInvitesApiTest

class TestOnboardingTeamInvitesApi final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sendsTheInvitesInKeyOrder()
    {
        using namespace TeamInvitesApiTest;
        ChatRestTestHost host;
        const TeamInvitesSaveResult result = saveWith(
            host,
            "{'teamInvites':{'invites':[{},{}]},'dispatch':{'sent':1,'failed':1,'failures':[7,"
            "{'email':'b@x.io','reason':'bounced'}]}}",
            {{QStringLiteral("a@x.io"), TeamInviteRole::admin, {}},
             {QStringLiteral("b@x.io"), TeamInviteRole::viewer, {QStringLiteral("m1")}}});
        QCOMPARE(host.fake.requestsTo("POST", "/onboarding/team-invites").first().body,
                 invitesQ("{'invites':[{'email':'a@x.io','role':'ADMIN','moduleIds':[]},"
                          "{'email':'b@x.io','role':'VIEWER','moduleIds':['m1']}]}"));
        QCOMPARE(result.storedInvites, std::optional<qint64>(2));
        QCOMPARE(result.sent, std::optional<qint64>(1));
        QCOMPARE(result.undelivered(), 1);
        QCOMPARE(result.failures.size(), 1);
        QCOMPARE(result.failures.first().reason, std::optional(QStringLiteral("bounced")));
    }

    void anEmptyObjectIsASuccess()
    {
        using namespace TeamInvitesApiTest;
        ChatRestTestHost host;
        const TeamInvitesSaveResult result = saveWith(host, "{}");
        QCOMPARE(host.fake.requestsTo("POST", "/onboarding/team-invites").first().body,
                 invitesQ("{'invites':[]}"));
        QCOMPARE(result.undelivered(), 0);
    }

    void badRepliesFail_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("kind");
        QTest::newRow("no body") << QByteArray() << "runtime";
        QTest::newRow("sent as text") << QByteArray("{'dispatch':{'sent':'1'}}") << "json";
        QTest::newRow("team invites as a list") << QByteArray("{'teamInvites':[]}") << "json";
        QTest::newRow("failures as an object")
            << QByteArray("{'dispatch':{'failures':{}}}") << "json";
        QTest::newRow("a list reply") << QByteArray("[1]") << "json";
    }

    void badRepliesFail()
    {
        using namespace TeamInvitesApiTest;
        QFETCH(QByteArray, body);
        QFETCH(QString, kind);
        ChatRestTestHost host;
        host.fake.on("POST", "/onboarding/team-invites", replyOf(200, invitesQ(body)));
        auto task = OnboardingTeamInvitesApi(DioClient::instance()).save({});
        if (kind == QStringLiteral("runtime")) {
            const auto error = raised<std::runtime_error>(std::move(task));
            QVERIFY(error);
            QCOMPARE(QString::fromUtf8(error->what()),
                     QStringLiteral("POST /onboarding/team-invites returned no body"));
        } else {
            QVERIFY(raised<JsonReadError>(std::move(task)));
        }
    }

    void anHttpFailureReachesTheCaller()
    {
        using namespace TeamInvitesApiTest;
        ChatRestTestHost host;
        host.fake.on("POST", "/onboarding/team-invites", replyOf(500, "{'message':'down'}"));
        QVERIFY(raised<DioException>(OnboardingTeamInvitesApi(DioClient::instance()).save({})));
    }
};

KELD_TEST(TestOnboardingTeamInvitesApi);
#include "tst_onboarding_team_invites_api.moc"
