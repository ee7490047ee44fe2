#include "chat_rest_test_host.h"
#include "support/test_registry.h"

#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/repository_exception.h"
#include "services/rest/onboarding/onboarding_walker_api.h"
#include "utils/json_read.h"

#include <QTest>

using namespace ChatRestTest;

namespace {

QByteArray walkerApiQ(QByteArray text)
{
    return text.replace('\'', '"');
}

OnboardingWalkerApi walkerApi()
{
    return OnboardingWalkerApi(DioClient::instance());
}

} // namespace

class TestOnboardingWalkerApi final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stateReadsDefaults()
    {
        ChatRestTestHost host;
        host.fake.on("GET", "/onboarding/state",
                     replyOf(200, walkerApiQ("{'currentSubstep':{'moduleId':'subjects',"
                                             "'substepId':'pick','title':null},"
                                             "'progress':{'completed':3.9,'total':9},"
                                             "'researchStatuses':{'a':'text','b':{'status':"
                                             "'COMPLETED','source':'qa_interview'}},"
                                             "'researchOutcome':'ok'}")));
        const WalkerState state = TestAwait::awaitTask(walkerApi().getState());
        QVERIFY(state.currentSubstep);
        QCOMPARE(state.currentSubstep->kind, WalkerSubstepKind::meta);
        QCOMPARE(state.currentSubstep->answerType, QStringLiteral("text"));
        QVERIFY(!state.currentSubstep->title);
        QVERIFY(state.currentSubstep->configObject().is_object());
        QCOMPARE(state.progress, (WalkerProgress{3, 9}));
        QVERIFY(state.personaSet);
        QCOMPARE(state.researchStatuses.size(), 1);
        QCOMPARE(state.researchStatuses.first().first, QStringLiteral("b"));
        QVERIFY(state.researchStatuses.first().second.isTerminal());
        QVERIFY(state.researchStatuses.first().second.isAnsweredViaInterview());
    }

    void kindsAreExact_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<int>("expected");
        QTest::newRow("module") << QByteArray("'module'") << int(WalkerSubstepKind::module);
        QTest::newRow("research") << QByteArray("'research'") << int(WalkerSubstepKind::research);
        QTest::newRow("capitals are meta")
            << QByteArray("'Module'") << int(WalkerSubstepKind::meta);
        QTest::newRow("null is meta") << QByteArray("null") << int(WalkerSubstepKind::meta);
    }

    void kindsAreExact()
    {
        QFETCH(QByteArray, kind);
        QFETCH(int, expected);
        ChatRestTestHost host;
        host.fake.on("GET", "/onboarding/state",
                     replyOf(200, walkerApiQ("{'currentSubstep':{'moduleId':'m','substepId':'s',"
                                             "'kind':" +
                                             kind + "}}")));
        const WalkerState state = TestAwait::awaitTask(walkerApi().getState());
        QCOMPARE(int(state.currentSubstep->kind), expected);
    }

    void finishedWalkAndPersona()
    {
        ChatRestTestHost host;
        host.fake.on("GET", "/onboarding/state",
                     replyOf(200, walkerApiQ("{'currentSubstep':null,'personaSet':false}")));
        const WalkerState state = TestAwait::awaitTask(walkerApi().getState());
        QVERIFY(!state.currentSubstep);
        QVERIFY(!state.personaSet);
    }

    // A present value of another type fails the whole read; so does a beat without its ids.
    void mistypedStateFails_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("total as text") << walkerApiQ("{'progress':{'total':'9'}}");
        QTest::newRow("personaSet as text") << walkerApiQ("{'personaSet':'no'}");
        QTest::newRow("title as number")
            << walkerApiQ("{'currentSubstep':{'moduleId':'m','substepId':'s','title':5}}");
        QTest::newRow("no moduleId") << walkerApiQ("{'currentSubstep':{'substepId':'s'}}");
        QTest::newRow("config as list")
            << walkerApiQ("{'currentSubstep':{'moduleId':'m','substepId':'s','config':[]}}");
        QTest::newRow("status as number") << walkerApiQ("{'researchStatuses':{'a':{'status':1}}}");
        QTest::newRow("beat as list") << walkerApiQ("{'currentSubstep':[]}");
        QTest::newRow("researchOutcome as flag") << walkerApiQ("{'researchOutcome':true}");
    }

    void mistypedStateFails()
    {
        QFETCH(QByteArray, body);
        ChatRestTestHost host;
        host.fake.on("GET", "/onboarding/state", replyOf(200, body));
        QVERIFY(raised<JsonReadError>(walkerApi().getState()));
    }

    // The message names the operation and what the body was, never the body itself.
    void stateNotAnObject()
    {
        ChatRestTestHost host;
        host.fake.on("GET", "/onboarding/state", replyOf(200, "secret-body-text"));
        const auto error = raised<DioException>(walkerApi().getState());
        QVERIFY(error);
        QVERIFY(error->message().startsWith(
            QStringLiteral("Unexpected GET /onboarding/state shape: ")));
        QVERIFY(!error->message().contains(QStringLiteral("secret-body-text")));
    }

    void completionCounts_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qint64>("mandates");
        QTest::newRow("decisions win")
            << walkerApiQ("{'decisionsCount':4,'mandatesCount':9}") << qint64(4);
        QTest::newRow("mandates alone") << walkerApiQ("{'mandatesCount':9}") << qint64(9);
        QTest::newRow("none") << walkerApiQ("{}") << qint64(0);
    }

    void completionCounts()
    {
        QFETCH(QByteArray, body);
        QFETCH(qint64, mandates);
        ChatRestTestHost host;
        host.fake.on("POST", "/onboarding/complete", replyOf(200, body));
        const WalkerCompletion completion = TestAwait::awaitTask(walkerApi().complete());
        QCOMPARE(completion.mandatesCount, mandates);
    }

    void completionModuleNotTextFails()
    {
        ChatRestTestHost host;
        host.fake.on("POST", "/onboarding/complete",
                     replyOf(200, walkerApiQ("{'modulesActivated':['a',2]}")));
        QVERIFY(raised<JsonReadError>(walkerApi().complete()));
    }

    void goBackStatuses_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("moved");
        QTest::newRow("204") << 204 << QByteArray() << false;
        QTest::newRow("200 empty") << 200 << QByteArray() << false;
        QTest::newRow("200 object") << 200 << QByteArray("{}") << true;
    }

    void goBackStatuses()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, moved);
        ChatRestTestHost host;
        host.fake.on("POST", "/onboarding/walker/back", replyOf(status, body));
        QCOMPARE(TestAwait::awaitTask(walkerApi().goBack()), moved);
    }

    void commitBodyAndEncodedPath()
    {
        ChatRestTestHost host;
        host.fake.on("POST", "/onboarding/substep/*", replyOf(200, "[1]"));
        const nlohmann::ordered_json reply = TestAwait::awaitTask(walkerApi().commitSubstep(
            nlohmann::ordered_json{{"picked", "a"}}, QStringLiteral("a/b c"), QStringLiteral("p?q"),
            std::nullopt, QStringLiteral("SKIPPED")));
        QCOMPARE(QString::fromStdString(reply.dump()), QStringLiteral("{}"));
        QCOMPARE(host.fake.requests().size(), 1);
        const auto& request = host.fake.requests().first();
        QCOMPARE(request.path, QStringLiteral("/onboarding/substep/a%2Fb%20c/p%3Fq/commit"));
        QCOMPARE(request.body, walkerApiQ("{'editedOutputs':{'picked':'a'},'status':'SKIPPED'}"));
    }

    void dotSegmentsAreRefused_data()
    {
        QTest::addColumn<QString>("moduleId");
        QTest::addColumn<QString>("substepId");
        QTest::newRow("dot module") << "."
                                    << "pick";
        QTest::newRow("dot-dot sub-step") << "subjects"
                                          << "..";
        QTest::newRow("empty module") << ""
                                      << "pick";
    }

    void dotSegmentsAreRefused()
    {
        QFETCH(QString, moduleId);
        QFETCH(QString, substepId);
        ChatRestTestHost host;
        host.fake.on("POST", "/onboarding/*", replyOf(200, "{}"));
        QVERIFY(raised<RepositoryException>(
            walkerApi().commitSubstep(nlohmann::ordered_json::object(), moduleId, substepId)));
        QVERIFY(raised<RepositoryException>(walkerApi().generateSubstep(moduleId, substepId)));
        QCOMPARE(host.fake.requests().size(), 0);
    }

    void candidatesClampConfidence()
    {
        ChatRestTestHost host;
        host.fake.on("POST", "/onboarding/substep/research/bio/generate",
                     replyOf(200, walkerApiQ("{'candidates':[{'id':'a','confidence':1.7},7,"
                                             "{'id':'b','confidence':'high'},"
                                             "{'id':'c','confidence':-2}],"
                                             "'autoSkipped':'true'}")));
        const SubstepGenerateResult result = TestAwait::awaitTask(
            walkerApi().generateSubstep(QStringLiteral("research"), QStringLiteral("bio")));
        QCOMPARE(result.candidates.size(), 3);
        QCOMPARE(result.candidates.at(0).confidence, 1.0);
        QCOMPARE(result.candidates.at(1).confidence, 0.0);
        QCOMPARE(result.candidates.at(2).confidence, 0.0);
        QVERIFY(!result.autoSkipped);
        QCOMPARE(result.source, QStringLiteral("catalog-defaults"));
        const auto& request = host.fake.requests().first();
        QCOMPARE(request.body, QByteArray("{}"));
    }

    void asyncGenerate_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("message");
        QTest::newRow("202 whatever the body") << 202 << QByteArray("not json") << 1 << QString();
        QTest::newRow("failed without message")
            << 200 << walkerApiQ("{'status':'failed'}") << 2 << "Generation failed.";
        QTest::newRow("failed with message")
            << 200 << walkerApiQ("{'status':'failed','message':'No sources'}") << 2 << "No sources";
        QTest::newRow("ready") << 200 << walkerApiQ("{'candidates':[]}") << 0 << QString();
    }

    void asyncGenerate()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, index);
        QFETCH(QString, message);
        ChatRestTestHost host;
        host.fake.on("POST", "/onboarding/substep/research/bio/generate", replyOf(status, body));
        const SubstepGenerateAsyncResult result =
            TestAwait::awaitTask(walkerApi().generateSubstepAsync(true, QStringLiteral("bio")));
        QCOMPARE(int(result.index()), index);
        if (index == 2) {
            QCOMPARE(std::get<SubstepGenerateFailed>(result).message, message);
        }
        QCOMPARE(host.fake.requests().first().body, walkerApiQ("{'async':true,'force':true}"));
    }

    void swallowingReadsNeverFail_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("404") << 404 << QByteArray("{}");
        QTest::newRow("not an object") << 200 << QByteArray("[1]");
        QTest::newRow("mistyped") << 200 << walkerApiQ("{'connectors':[{'state':5}],'data':5}");
    }

    void swallowingReadsNeverFail()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        ChatRestTestHost host;
        host.fake.on("GET", "/onboarding/ingestion-status", replyOf(status, body));
        host.fake.on("GET", "/onboarding/identity-hint", replyOf(status, body));
        host.fake.on("POST", "/onboarding/scrape/trigger", replyOf(status, body));
        QVERIFY(TestAwait::awaitTask(walkerApi().getIngestionStatus()).isEmpty());
        QVERIFY(!TestAwait::awaitTask(walkerApi().getIdentityHint()));
        TestAwait::awaitTask(walkerApi().triggerScrape());
    }

    void ingestionStatuses()
    {
        ChatRestTestHost host;
        host.fake.on("GET", "/onboarding/ingestion-status",
                     replyOf(200, walkerApiQ("{'connectors':[{'connector':'gmail','state':"
                                             "'learning','count':3},{'connector':'x'},'skip']}")));
        const auto statuses = TestAwait::awaitTask(walkerApi().getIngestionStatus());
        QCOMPARE(statuses.size(), 2);
        QVERIFY(statuses.at(0).isActive());
        QCOMPARE(statuses.at(1).state, QStringLiteral("not_started"));
        QVERIFY(!statuses.at(1).isActive() && !statuses.at(1).isDone());
    }

    void wrapperCommits()
    {
        ChatRestTestHost host;
        host.fake.on("POST", "/onboarding/substep/*", replyOf(200, "{}"));
        TestAwait::awaitTask(walkerApi().commitConnect({QStringLiteral("gmail")}, true));
        TestAwait::awaitTask(walkerApi().commitConditionalConnect({}, false));
        TestAwait::awaitTask(walkerApi().commitAchievementSkip());
        const auto& requests = host.fake.requests();
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests.at(0).path, QStringLiteral("/onboarding/substep/connect/connect/commit"));
        QCOMPARE(requests.at(0).body,
                 walkerApiQ("{'editedOutputs':{'selectedProviders':['gmail'],'skipped':true}}"));
        QCOMPARE(requests.at(1).body,
                 walkerApiQ("{'editedOutputs':{'selectedProviders':[],'skipped':false}}"));
        QCOMPARE(requests.at(2).path,
                 QStringLiteral("/onboarding/substep/achievement-proposal/pick/commit"));
        QCOMPARE(requests.at(2).body, walkerApiQ("{'editedOutputs':{'picks':[],'skipped':true}}"));
    }

    void introductionMark()
    {
        ChatRestTestHost host;
        host.fake.on("PUT", "/onboarding/step/introduction", replyOf(200, ""));
        TestAwait::awaitTask(walkerApi().markIntroComplete());
        TestAwait::awaitTask(walkerApi().markIntroComplete(nlohmann::ordered_json{{"a", 1}}));
        const auto& requests = host.fake.requests();
        QCOMPARE(requests.at(0).body, walkerApiQ("{'introductionStatus':'COMPLETED'}"));
        QCOMPARE(requests.at(1).body,
                 walkerApiQ("{'introduction':{'data':{'a':1}},'introductionStatus':'COMPLETED'}"));
    }

    void professionTypeQuery()
    {
        ChatRestTestHost host;
        host.fake.on("GET", "/onboarding/config/substeps/research",
                     replyOf(200, walkerApiQ("{'substeps':[{'id':'bio','title':'Bio'},{}]}")));
        QVERIFY(raised<JsonReadError>(
            walkerApi().listResearchSubsteps(QStringLiteral("founder & ceo"))));
        host.fake.on("GET", "/onboarding/config/substeps/research",
                     replyOf(200, walkerApiQ("{'substeps':[{'id':'bio','title':'Bio'},3]}")));
        const auto entries =
            TestAwait::awaitTask(walkerApi().listResearchSubsteps(QStringLiteral("founder & ceo")));
        QCOMPARE(entries.size(), 1);
        QCOMPARE(host.fake.requests().last().query.queryItemValue(QStringLiteral("professionType"),
                                                                  QUrl::FullyDecoded),
                 QStringLiteral("founder & ceo"));
    }
};

KELD_TEST(TestOnboardingWalkerApi);
#include "tst_onboarding_walker_api.moc"
