#include "support/await_task.h"
#include "support/loopback_service_host.h"
#include "support/test_clock.h"
#include "support/test_registry.h"

#include "services/engines/simulated_onboarding_routes.h"
#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/onboarding_http_override.h"
#include "services/rest/connections/oauth_connection_service.h"

#include <QTest>

namespace {

using Json = nlohmann::ordered_json;

QByteArray simRoutesQuoted(QByteArray text)
{
    return text.replace('\'', '"');
}

// The request of a row: no body, or the apostrophed JSON.
HttpRequest simRoutesRequest(const QByteArray& method, const QString& path, const QByteArray& body)
{
    HttpRequest request;
    request.method = method;
    request.path = path;
    if (!body.isEmpty()) {
        request.setJson(Json::parse(simRoutesQuoted(body).toStdString()));
    }
    return request;
}

// "status body" of the answer, or "failed: message".
QString simRoutesOutcome(HttpRequest request)
{
    try {
        auto sending = OnboardingHttpOverride::clientOrShared().request(std::move(request));
        const HttpResponse response = TestAwait::awaitTask(std::move(sending));
        return QString::number(response.statusCode()) + u' ' + QString::fromUtf8(response.bytes());
    } catch (const DioException& error) {
        return QStringLiteral("failed: ") + error.message();
    }
}

// Each "/pointer=value" check of `expected` (after "~") against the body, or the first mismatch.
QString simRoutesCheckPointers(const QString& outcome, const QString& expected)
{
    const auto space = outcome.indexOf(u' ');
    const Json body = Json::parse(outcome.mid(space + 1).toStdString());
    for (const QString& check : expected.mid(1).split(u'|')) {
        const auto equals = check.indexOf(u'=');
        const Json::json_pointer pointer(check.left(equals).toStdString());
        if (!body.contains(pointer)) {
            return QStringLiteral("missing ") + check.left(equals);
        }
        const Json& value = body.at(pointer);
        const QString text = value.is_string() ? QString::fromStdString(value.get<std::string>())
                                               : QString::fromStdString(value.dump());
        if (text != check.mid(equals + 1)) {
            return check + QStringLiteral(" but got ") + text;
        }
    }
    return outcome.left(space);
}

const QString kSimRoutesUnhandled =
    QStringLiteral("failed: [SimulatedOnboardingDio] unhandled route in simulated mode: ");
const QString kSimRoutesUnhandledTail = QStringLiteral(
    " \u2014 fixture table is missing an entry, NOT falling through to the real network.");

} // namespace

class TestSimulatedOnboardingRoutes final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { OnboardingHttpOverride::clear(); }

    // Every route of the table, each on a fresh classic-flow founder session at the given phase:
    // an exact body, or (after "~") the values at some JSON pointers and the status.
    void everyRoute_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("expected");
        const QString t = QStringLiteral("2024-01-01T00:00:00.000Z");
        QTest::newRow("1 state") << QByteArray("GET") << "/onboarding/state" << QByteArray() << 0
                                 << "~/currentSubstep/moduleId=intro|/currentSubstep/config/"
                                    "answerType=meta|/progress/total=17|/personaSet=true|"
                                    "/researchStatuses/audience/status=PENDING";
        QTest::newRow("2 commit") << QByteArray("POST")
                                  << "/onboarding/substep/intro/profile/commit"
                                  << QByteArray("{'editedOutputs':{}}") << 0 << "200 {\"ok\":true}";
        QTest::newRow("3 generate")
            << QByteArray("POST") << "/onboarding/substep/connect/connect/generate"
            << QByteArray("{}") << 0
            << "200 {\"candidates\":[],\"pamperingHooks\":[],\"summary\":\"Nothing new to "
               "confirm here. This already reflects what I found.\",\"extractedData\":null,"
               "\"operatesCandidates\":null,\"source\":\"cached\",\"autoSkipped\":false}";
        QTest::newRow("4 back at the first phase")
            << QByteArray("POST") << "/onboarding/walker/back" << QByteArray() << 0 << "204 ";
        QTest::newRow("4 back later") << QByteArray("POST") << "/onboarding/walker/back"
                                      << QByteArray() << 3 << "200 {\"ok\":true}";
        QTest::newRow("5 complete")
            << QByteArray("POST") << "/onboarding/complete" << QByteArray() << 0
            << "~/modulesActivated/5=Draft the monthly investor update ready to "
               "send|/decisionsCount=6|/subjectsCount=3|"
               "/streamsCount=3|/connectionsCount=0|/firstBriefingAt=2024-01-02T00:00:00.000Z";
        QTest::newRow("6 introduction")
            << QByteArray("PUT") << "/onboarding/step/introduction"
            << QByteArray("{'introduction':{'introductionStatus':'COMPLETED'}}") << 0
            << "200 {\"ok\":true}";
        QTest::newRow("7 persona connections, query ignored")
            << QByteArray("GET") << "/onboarding/persona-connections?professionType=NGO"
            << QByteArray() << 0
            << "~/connections/0/provider=twitter|/connections/2/recommended=false";
        QTest::newRow("8 assisted connect")
            << QByteArray("POST") << "/onboarding/assisted-connect"
            << QByteArray("{'category':'email'}") << 0 << "200 {\"requested\":true}";
        QTest::newRow("9 research substeps")
            << QByteArray("GET") << "/onboarding/config/substeps/research" << QByteArray() << 0
            << "~/substeps/0/id=personal_background|/substeps/3/title=Who follows you";
        QTest::newRow("10 identity hint")
            << QByteArray("GET") << "/onboarding/identity-hint" << QByteArray() << 0
            << "~/data/roleLabel=Founder|/data/handles/0/platform=twitter";
        QTest::newRow("11 identity context")
            << QByteArray("PATCH") << "/onboarding/research-context/identity"
            << QByteArray("{'name':'x'}") << 0 << "200 {\"ok\":true}";
        QTest::newRow("12 scrape") << QByteArray("POST") << "/onboarding/scrape/trigger"
                                   << QByteArray() << 0 << "200 {\"ok\":true}";
        QTest::newRow("13 ingestion")
            << QByteArray("GET") << "/onboarding/ingestion-status" << QByteArray() << 0
            << "~/connectors/0/label=Read 64 recent posts|/connectors/1/count=12";
        QTest::newRow("14 companies")
            << QByteArray("GET") << "/onboarding/linkedin/companies" << QByteArray() << 0
            << "200 {\"needsSelection\":false,\"options\":[],\"target\":null}";
        QTest::newRow("15 select company")
            << QByteArray("POST") << "/onboarding/linkedin/select-company"
            << QByteArray("{'slug':'tracewell'}") << 0 << "200 {\"target\":\"tracewell\"}";
        QTest::newRow("16 connection plan")
            << QByteArray("GET") << "/onboarding/connection-plan" << QByteArray() << 0
            << "~/status=success|/data/buckets/needed/1/provider=gmail|/data/derivedAt=" + t +
                   "|/data/degraded=false";
        QTest::newRow("17 connection ack")
            << QByteArray("POST") << "/onboarding/connection-plan/ack" << QByteArray() << 0
            << "200 {\"data\":{\"ackedAt\":\"" + t + "\"}}";
        QTest::newRow("18 watch plan")
            << QByteArray("GET") << "/onboarding/watch-plan" << QByteArray() << 0
            << "~/data/status=ready|/data/sections/0/rows/0/defaultCadenceMinutes=0|"
               "/data/timezone=Asia/Kolkata|/data/timezoneRegionLabel=India";
        QTest::newRow("19 watch commit")
            << QByteArray("POST") << "/onboarding/watch-plan/commit"
            << QByteArray("{'rows':[{'candidateId':'a'},3]}") << 0
            << "200 {\"data\":{\"committedAt\":\"" + t + "\",\"activatedAt\":null}}";
        QTest::newRow("20 plan sheets")
            << QByteArray("GET") << "/onboarding/plan-sheets" << QByteArray() << 0
            << "~/data/sheets/1/strategyId=strategy-goal-machinery-2|/data/sheets/0/approved="
               "false|/data/sheets/0/approvedAt=null|/data/generatedAt=" +
                   t;
        QTest::newRow("21 approve, id decoded")
            << QByteArray("POST") << "/onboarding/plan-sheets/goal%3Agoal-machinery-1/approve"
            << QByteArray() << 0
            << "200 {\"data\":{\"sheetId\":\"goal:goal-machinery-1\",\"approved\":true,"
               "\"approvedAt\":\"" +
                   t + "\"}}";
        QTest::newRow("22 rules plan")
            << QByteArray("GET") << "/onboarding/rules-plan" << QByteArray() << 0
            << "~/data/flag/1/key=competitor-ship|/data/skip/0/selected=true|/data/committedAt="
               "null|/data/generating=false";
        QTest::newRow("23 rules commit, judge only")
            << QByteArray("POST") << "/onboarding/rules-plan/commit"
            << QByteArray("{'judge':{'text':'Stay quiet.'}}") << 0
            << "200 {\"data\":{\"committedAt\":\"" + t +
                   "\",\"decisionIds\":[\"decision-urgent-mention\",\"decision-competitor-ship\","
                   "\"decision-routine-mention\",\"decision-spam-mentions\"],\"flagMinted\":3,"
                   "\"skipMinted\":1,\"judgeMinted\":true}}";
        QTest::newRow("24 review plan")
            << QByteArray("GET") << "/onboarding/review-plan" << QByteArray() << 0
            << "~/data/rows/0/cron=0 8 * * *|/data/rows/3/cron=0 9 * * 1|/data/rows/3/strategyId="
               "strategy-goal-machinery-1|/data/moments/weeklyReview/goalCount=3|"
               "/data/activatedAt=null";
        QTest::newRow("25 review update")
            << QByteArray("POST") << "/onboarding/review-plan/update"
            << QByteArray("{'goalId':'goal-watch-1','cron':'0 7 * * *'}") << 0
            << "200 {\"ok\":true}";
        QTest::newRow("26 activate")
            << QByteArray("POST") << "/onboarding/activate" << QByteArray() << 0
            << "200 {\"data\":{\"activated\":true,\"activatedAt\":\"" + t +
                   "\",\"results\":{\"failed\":[]}}}";
        QTest::newRow("27 brand kit") << QByteArray("POST") << "/onboarding/brand-kit/ack"
                                      << QByteArray("{'skipped':true}") << 0
                                      << "200 {\"data\":{\"submittedAt\":\"" + t +
                                             "\",\"skipped\":true,\"brandKitId\":null}}";
        QTest::newRow("28 team invites")
            << QByteArray("POST") << "/onboarding/team-invites"
            << QByteArray("{'invites':[{'email':'a@example.com'},'x']}") << 0
            << "200 {\"teamInvites\":{\"invites\":[{\"email\":\"a@example.com\"}]},"
               "\"dispatch\":{\"sent\":1,\"failed\":0,\"failures\":[]}}";
        QTest::newRow("29 connections")
            << QByteArray("GET") << "/oauth/connections" << QByteArray() << 0
            << "200 {\"data\":[{\"provider\":\"twitter\",\"connected\":true},{\"provider\":"
               "\"linkedin\",\"connected\":false},{\"provider\":\"gmail\",\"connected\":false},"
               "{\"provider\":\"news\",\"connected\":false}]}";
        QTest::newRow("29 connections on a full auth-host address")
            << QByteArray("GET") << "https://auth.example.invalid/oauth/connections?x=1"
            << QByteArray() << 0 << "~/data/0/provider=twitter|/data/3/provider=news";
        QTest::newRow("30 product connections")
            << QByteArray("GET") << "/oauth/product-connections" << QByteArray() << 0
            << "~/data/0/product=twitter|/data/0/accountCount=1|/data/1/accountCount=0";
        QTest::newRow("31 tracking plan")
            << QByteArray("GET") << "/onboarding/tracking-plan" << QByteArray() << 0
            << "~/data/timezone/label=India|/data/sections/0/rows/0/cadenceMinutes=null|"
               "/data/sections/3/connect/mode=choice|/data/sections/4/rows/2/recurrence=monthly|"
               "/data/catalog/1/key=reviews";
        QTest::newRow("32 tracking commit")
            << QByteArray("POST") << "/onboarding/tracking-plan/commit"
            << QByteArray("{'sections':[]}") << 0
            << "200 {\"data\":{\"watchRowsCommitted\":0,\"datesConfirmed\":0,\"datesAdded\":0,"
               "\"subjectsPicked\":0,\"subjectsCustom\":0,\"connectSkipped\":[],"
               "\"committedAt\":\"" +
                   t + "\"}}";
        QTest::newRow("33 decisions plan")
            << QByteArray("GET") << "/onboarding/decisions-plan" << QByteArray() << 0
            << "~/data/floor/label=I will always|/data/groups/1/title=About Tracewell|"
               "/data/groups/0/rows/0/ticked=true";
        QTest::newRow("34 decisions commit naming no rows")
            << QByteArray("POST") << "/onboarding/decisions-plan/commit"
            << QByteArray("{'groups':[{'key':'self'}]}") << 0
            << "200 {\"data\":{\"committedAt\":\"" + t +
                   "\",\"decisionIds\":[],\"minted\":0,\"skipped\":0}}";
        QTest::newRow("lower-case method")
            << QByteArray("get") << "/onboarding/linkedin/companies" << QByteArray() << 0
            << "200 {\"needsSelection\":false,\"options\":[],\"target\":null}";
        QTest::newRow("PUT on the state path")
            << QByteArray("PUT") << "/onboarding/state" << QByteArray("{}") << 0
            << kSimRoutesUnhandled + "PUT /onboarding/state" + kSimRoutesUnhandledTail;
        QTest::newRow("a plan-row edit")
            << QByteArray("PATCH") << "/onboarding/watch-plan/rows/r1" << QByteArray("{}") << 0
            << kSimRoutesUnhandled + "PATCH /onboarding/watch-plan/rows/r1" +
                   kSimRoutesUnhandledTail;
        QTest::newRow("an encoded slash in a sheet id is decoded")
            << QByteArray("POST") << "/onboarding/plan-sheets/a%2Fb%20c/approve" << QByteArray()
            << 0 << "failed: [SimulatedOnboardingSession] unknown plan sheet: a/b c";
        QTest::newRow("a wrong type fails the request")
            << QByteArray("POST") << "/onboarding/brand-kit/ack" << QByteArray("{'skipped':'yes'}")
            << 0 << "failed: TypeError: \"skipped\" must be a boolean";
        QTest::newRow("an unknown group")
            << QByteArray("POST") << "/onboarding/decisions-plan/commit"
            << QByteArray("{'groups':[{'key':'nope'}]}") << 0
            << "failed: [SimulatedOnboardingSession] commitDecisionsPlan: unknown group key "
               "\"nope\"";
    }

    void everyRoute()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, phase);
        QFETCH(QString, expected);
        LoopbackServiceHost host;
        QVERIFY(host.isListening());
        TestClock clock;
        SimulatedOnboardingDemo::start(QStringLiteral("FOUNDER"), false, phase);
        const QString outcome = simRoutesOutcome(simRoutesRequest(method, path, body));
        if (expected.startsWith(u'~')) {
            QCOMPARE(simRoutesCheckPointers(outcome, expected), QStringLiteral("200"));
        } else {
            QCOMPARE(outcome, expected);
        }
        // The fake service stands behind every host: nothing reached it.
        QCOMPARE(host.fake.requests().size(), 0);
    }

    // What the path, the body and the route groups are made of before a handler sees them.
    void requestShapes()
    {
        LoopbackServiceHost host;
        TestClock clock;
        // A body sent as JSON text counts as empty: the persona is not picked.
        SimulatedOnboardingDemo::start(std::nullopt, true);
        HttpRequest text = simRoutesRequest("PUT", "/onboarding/step/introduction", {});
        text.setJson(Json(R"({"introduction":{"data":{"professionType":"FOUNDER"}}})"));
        QCOMPARE(simRoutesOutcome(std::move(text)), QStringLiteral("200 {\"ok\":true}"));
        QCOMPARE(simRoutesCheckPointers(
                     simRoutesOutcome(simRoutesRequest("GET", "/onboarding/state", {})),
                     QStringLiteral("~/personaSet=false|/currentSubstep/moduleId=connect")),
                 QStringLiteral("200"));

        // A module id's encoded character reaches the commit undecoded: it names no substep
        // of the seed, so the real one stays pending while the identity hint empties.
        SimulatedOnboardingDemo::start(QStringLiteral("FOUNDER"), true, 2);
        QCOMPARE(simRoutesOutcome(simRoutesRequest(
                     "POST", "/onboarding/substep/research/personal%20background/commit", "{}")),
                 QStringLiteral("200 {\"ok\":true}"));
        QCOMPARE(simRoutesCheckPointers(
                     simRoutesOutcome(simRoutesRequest("GET", "/onboarding/state", {})),
                     QStringLiteral("~/researchStatuses/personal_background/status=PENDING|"
                                    "/currentSubstep/moduleId=research|/progress/completed=3")),
                 QStringLiteral("200"));
        QCOMPARE(simRoutesOutcome(simRoutesRequest("GET", "/onboarding/identity-hint", {})),
                 QStringLiteral("200 {\"data\":{\"name\":null,\"handles\":[],\"website\":null,"
                                "\"roleLabel\":null}}"));
        QCOMPARE(host.fake.requests().size(), 0);
    }

    // The connection lists come from the demonstration while it runs, from the service after.
    void connectionListsFollowTheSlot()
    {
        LoopbackServiceHost host;
        host.fake.on("GET", "/oauth/connections",
                     FakeService::Reply::json(
                         {{"data", Json::array({{{"provider", "slack"}, {"connected", true}}})}}));
        SimulatedOnboardingDemo::start(QStringLiteral("FOUNDER"), true);
        QStringList listed;
        for (const auto& connection :
             TestAwait::awaitTask(OAuthConnectionService::fetchConnections())) {
            listed.append(connection.provider() + QChar(connection.connected() ? u'+' : u'-'));
        }
        QCOMPARE(listed, (QStringList{"twitter+", "linkedin-", "gmail-", "news-"}));
        const auto products =
            TestAwait::awaitTask(OAuthConnectionService::fetchProductConnections());
        QCOMPARE(products.size(), 4);
        QCOMPARE(products.first().accountCount(), 1);
        QCOMPARE(host.fake.requests().size(), 0);
        OnboardingHttpOverride::clear();
        const auto real = TestAwait::awaitTask(OAuthConnectionService::fetchConnections());
        QCOMPARE(real.size(), 1);
        QCOMPARE(real.first().provider(), QStringLiteral("slack"));
    }

    // The answer arrives on a later turn of the event loop, as a network reply would.
    void answersOnALaterTurn()
    {
        SimulatedOnboardingDemo::start(QStringLiteral("FOUNDER"), true);
        bool answered = false;
        auto sending = [&answered]() -> QCoro::Task<void> {
            auto request = OnboardingHttpOverride::clientOrShared().request(
                HttpRequest::get(QStringLiteral("/onboarding/state")));
            co_await std::move(request);
            answered = true;
        };
        auto running = sending();
        QVERIFY(!answered);
        QTRY_VERIFY(answered);
    }

    // Emptying the slot leaves a client that a REST client still holds working.
    void aHeldClientOutlivesTheSlot()
    {
        SimulatedOnboardingDemo::start(QStringLiteral("FOUNDER"), true);
        const std::shared_ptr<DioClient> held =
            OnboardingHttpOverride::shareOf(OnboardingHttpOverride::clientOrShared());
        QVERIFY(held);
        OnboardingHttpOverride::clear();
        QVERIFY(!OnboardingHttpOverride::isActive());
        auto sending = held->request(HttpRequest::get(QStringLiteral("/onboarding/state")));
        QCOMPARE(TestAwait::awaitTask(std::move(sending)).statusCode(), 200);
        // The shared client is never shared out as the slot's.
        QVERIFY(!OnboardingHttpOverride::shareOf(DioClient::instance()));
    }
};

KELD_TEST(TestSimulatedOnboardingRoutes);
#include "tst_simulated_onboarding_routes.moc"
