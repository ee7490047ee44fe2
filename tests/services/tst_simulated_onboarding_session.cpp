#include "support/test_clock.h"
#include "support/test_registry.h"

#include "data/onboarding_lab_fixtures/onboarding_demo_seeds.h"
#include "services/engines/simulated_onboarding_session.h"

#include <QTest>

namespace {

using Json = nlohmann::ordered_json;

Json simSessionJson(QByteArray apostrophed)
{
    return Json::parse(apostrophed.replace('\'', '"').toStdString());
}

QString simSessionModule(SimulatedOnboardingSession& session)
{
    const WalkerPhaseDef* phase = session.currentPhaseDef();
    return phase ? QString(phase->moduleId) : QStringLiteral("done");
}

// The founder's seed with the research candidates of the footprint prefill replaced.
Json simSessionSeedWithCandidates(const Json& candidates)
{
    Json seed = fixtureFor(QStringLiteral("RESTAURANT_OWNER"));
    seed["operatesCandidates"] = {
        {"category_hint", "OTHER"}, {"discovery_mode", "DISCOVERED"}, {"candidates", candidates}};
    return seed;
}

// A JSON value as text: a string's content, else its JSON.
QString simSessionText(const nlohmann::ordered_json& value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromStdString(value.dump());
}

} // namespace

class TestSimulatedOnboardingSession final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void visiblePhases_data()
    {
        QTest::addColumn<QString>("profession");
        QTest::addColumn<bool>("newFlow");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("atFour");
        QTest::newRow("classic founder hides the footprint")
            << "FOUNDER" << false << 14 << "competitors";
        QTest::newRow("classic restaurant chain sees it")
            << "RESTAURANT_OWNER" << false << 15 << "footprint";
        QTest::newRow("classic catch-all is a business") << "OTHER" << false << 15 << "footprint";
        QTest::newRow("classic type without a role") << "NOPE" << false << 14 << "competitors";
        QTest::newRow("new flow founder") << "FOUNDER" << true << 9 << "tracking-plan";
        QTest::newRow("new flow restaurant chain")
            << "RESTAURANT_OWNER" << true << 9 << "tracking-plan";
    }

    void visiblePhases()
    {
        QFETCH(QString, profession);
        QFETCH(bool, newFlow);
        QFETCH(int, count);
        QFETCH(QString, atFour);
        SimulatedOnboardingSession session(profession, 4, newFlow);
        QCOMPARE(int(session.visiblePhases().size()), count);
        QCOMPARE(simSessionModule(session), atFour);
    }

    void startIndexIsClamped_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("module");
        QTest::addColumn<int>("completed");
        QTest::newRow("past the end starts done") << 99 << "done" << 17;
        QTest::newRow("the end itself") << 14 << "done" << 17;
        QTest::newRow("negative starts at the first") << -3 << "intro" << 0;
    }

    void startIndexIsClamped()
    {
        QFETCH(int, start);
        QFETCH(QString, module);
        QFETCH(int, completed);
        SimulatedOnboardingSession session(QStringLiteral("FOUNDER"), start, false);
        QCOMPARE(simSessionModule(session), module);
        const Json state = session.stateJson();
        QCOMPARE(state["progress"]["completed"].get<int>(), completed);
        QCOMPARE(state["progress"]["total"].get<int>(), 17);
        QCOMPARE(state["currentSubstep"].is_null(), module == u"done");
        // Back at the first phase keeps it; forward at the end keeps it.
        SimulatedOnboardingSession edge(QStringLiteral("FOUNDER"), start, false);
        if (start <= 0) {
            QVERIFY(!edge.goBack());
            QCOMPARE(edge.phaseIndex(), 0);
        } else {
            edge.advance();
            QCOMPARE(edge.phaseIndex(), 14);
        }
    }

    // A start without a persona is the catch-all's; the first introduction that names one
    // reseeds once and moves past the introduction, a second one changes nothing.
    void personaIsPickedOnce()
    {
        SimulatedOnboardingSession session(std::nullopt, 0, false);
        QCOMPARE(session.professionType(), QStringLiteral("OTHER"));
        QVERIFY(!session.personaSet());
        QCOMPARE(int(session.visiblePhases().size()), 15);
        session.setPersonaAndReseed(QStringLiteral("FOUNDER"));
        session.markIntroComplete();
        QVERIFY(session.personaSet());
        QCOMPARE(int(session.visiblePhases().size()), 14);
        QCOMPARE(simSessionModule(session), QStringLiteral("subjects"));
        QCOMPARE(simSessionText(session.identityHintDataJson()["roleLabel"]),
                 QStringLiteral("Founder"));
        session.setPersonaAndReseed(QStringLiteral("POLITICIAN"));
        session.markIntroComplete();
        QCOMPARE(session.professionType(), QStringLiteral("FOUNDER"));
        QCOMPARE(simSessionModule(session), QStringLiteral("subjects"));
    }

    // The research phase moves only with the commit that finishes its last substep.
    void researchAdvancesWhenEverySubstepIsDone()
    {
        SimulatedOnboardingSession session(QStringLiteral("FOUNDER"), 3, false);
        QCOMPARE(simSessionModule(session), QStringLiteral("research"));
        const QList<std::pair<const char*, const char*>> commits = {
            {"personal_background", nullptr},       {"recent_activity", "SKIPPED"},
            {"competitive_landscape", "RUNNING"},   {"audience", nullptr},
            {"competitive_landscape", "COMPLETED"},
        };
        QStringList modules;
        for (const auto& [substep, status] : commits) {
            Json body = Json::object();
            if (status) {
                body["status"] = status;
            }
            session.commitSubstep("research", substep, body);
            modules.append(simSessionModule(session));
        }
        QCOMPARE(modules,
                 (QStringList{"research", "research", "research", "research", "competitors"}));
        const Json content = session.stateJson()["researchStatuses"]["recent_activity"];
        QCOMPARE(simSessionText(content["status"]), QStringLiteral("SKIPPED"));
        QVERIFY(content["content"].is_string());
        QVERIFY_THROWS_EXCEPTION(
            SimulatedOnboardingError,
            session.commitSubstep("research", "audience", simSessionJson("{'status':3}")));
    }

    // Footprint and competitors committed from the research phase record without moving it.
    void researchCommitsOtherModulesInPlace()
    {
        SimulatedOnboardingSession session(QStringLiteral("RESTAURANT_OWNER"), 2, true);
        session.commitSubstep("competitors", "confirm",
                              simSessionJson("{'editedOutputs':{'confirmed':"
                                             "['competitor-masala-junction']}}"));
        session.commitSubstep("footprint", "locations",
                              simSessionJson("{'editedOutputs':{'locations':[{'name':'A'},7]}}"));
        QCOMPARE(simSessionModule(session), QStringLiteral("research"));
        const Json config = session.stateJson()["currentSubstep"]["config"];
        QCOMPARE(config["competitorProposals"].size(), std::size_t(1));
        QCOMPARE(simSessionText(config["competitorProposals"][0]["platforms"][0]["handle"]),
                 QStringLiteral("masalajunction"));
        QCOMPARE(QString::fromStdString(config["operatesCandidates"]["locations"].dump()),
                 QString::fromUtf8("[{\"name\":\"A\"}]"));
        QCOMPARE(simSessionText(config["operatesCandidates"]["singleLocationLikely"]),
                 QStringLiteral("false"));
    }

    // The prefill takes the first 8 names that differ in lower case, trimmed.
    void footprintPrefill()
    {
        Json candidates = Json::array();
        for (const char* name : {" Pune ", "pune", "Baner", "", "Kothrud", "Aundh", "Wakad",
                                 "Hadapsar", "Camp", "Viman Nagar", "Kharadi"}) {
            candidates.push_back({{"name", name}, {"confidence", 0.85}});
        }
        SimulatedOnboardingSession session(QStringLiteral("RESTAURANT_OWNER"), 3, false,
                                           simSessionSeedWithCandidates(candidates));
        QCOMPARE(simSessionModule(session), QStringLiteral("research"));
        for (const char* substep :
             {"personal_background", "recent_activity", "competitive_landscape", "audience"}) {
            session.commitSubstep("research", substep, Json::object());
        }
        QCOMPARE(simSessionModule(session), QStringLiteral("footprint"));
        Json footprint = session.stateJson()["currentSubstep"]["config"]["footprintConfig"];
        QCOMPARE(QString::fromStdString(footprint["locations"].dump()),
                 QString::fromUtf8(
                     "[{\"name\":\"Pune\"},{\"name\":\"Baner\"},{\"name\":\"Kothrud\"},{\"name\":"
                     "\"Aundh\"},{\"name\":\"Wakad\"},{\"name\":\"Hadapsar\"},{\"name\":\"Camp\"},"
                     "{\"name\":\"Viman Nagar\"}]"));
        QCOMPARE(simSessionText(footprint["prefilled"]), QStringLiteral("true"));
        session.commitSubstep("footprint", "locations", Json::object());
        QCOMPARE(simSessionModule(session), QStringLiteral("competitors"));
        session.goBack();
        footprint = session.stateJson()["currentSubstep"]["config"]["footprintConfig"];
        QCOMPARE(simSessionText(footprint["prefilled"]), QStringLiteral("false"));
    }

    // What the classic steps record from their commits.
    void substepCommits_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("subjects keep picks and number custom ones")
            << "subjects"
            << QByteArray("{'editedOutputs':{'picks':['subject-dev-malhotra',4],"
                          "'custom':['Latency','Latency']}}")
            << "/config/subjectProposals"
            << "[{\"id\":\"subject-dev-malhotra\",\"label\":\"Dev Malhotra\",\"category\":"
               "\"person\",\"connectors\":[]},{\"id\":\"custom-0-597974777\",\"label\":"
               "\"Latency\",\"category\":\"custom\",\"connectors\":[]},{\"id\":"
               "\"custom-1-597974777\",\"label\":\"Latency\",\"category\":\"custom\","
               "\"connectors\":[]}]";
        QTest::newRow("skipped subjects stay")
            << "subjects" << QByteArray("{'editedOutputs':{'skipped':true,'picks':[]}}")
            << "/config/subjectProposals/2/id"
            << "\"subject-dev-malhotra\"";
        QTest::newRow("goal picks and blank custom goals")
            << "goal-proposal"
            << QByteArray("{'editedOutputs':{'picks':[{'title':'Reply to founders and engineers "
                          "who reach out'},{}],'custom':['  ','Ship v2','Hire']}}")
            << "/config/ungrouped/7/title"
            << "\"Hire\"";
        QTest::newRow("dates keep the confirmed and add new ones")
            << "important-dates"
            << QByteArray("{'editedOutputs':{'confirmed':['date-seed-anniversary'],"
                          "'added':[{'title':'Offsite','date':'2024-02-01'},{}]}}")
            << "/config/importantDateProposals"
            << "[{\"id\":\"date-seed-anniversary\",\"title\":\"One year since your seed round\","
               "\"date\":\"2024-03-26T00:00:00.000Z\",\"category\":\"milestone\",\"recurrence\":"
               "\"one-time\",\"priority\":\"high\"},{\"id\":\"custom-date-0-Offsite\",\"title\":"
               "\"Offsite\",\"date\":\"2024-02-01\",\"category\":\"custom\",\"recurrence\":"
               "\"one-time\",\"priority\":\"medium\"},{\"id\":\"custom-date-1-null\",\"title\":"
               "null,\"date\":null,\"category\":\"custom\",\"recurrence\":\"one-time\","
               "\"priority\":\"medium\"}]";
    }

    void substepCommits()
    {
        QFETCH(QString, module);
        QFETCH(QByteArray, body);
        QFETCH(QString, pointer);
        QFETCH(QString, expected);
        TestClock clock;
        SimulatedOnboardingSession session(QStringLiteral("FOUNDER"), 0, false);
        while (simSessionModule(session) != module) {
            session.advance();
        }
        const int before = session.phaseIndex();
        session.commitSubstep(module.toStdString(), "x", simSessionJson(body));
        QCOMPARE(session.phaseIndex(), before + 1);
        session.goBack();
        const Json state = session.stateJson()["currentSubstep"];
        QCOMPARE(QString::fromStdString(state.at(Json::json_pointer(pointer.toStdString())).dump()),
                 expected);
    }

    // Tracking commits: which rows count, and the ids of added rows.
    void trackingCommit_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("counts");
        QTest::addColumn<QString>("rowIds");
        QTest::newRow("a kept-ticked date counts nothing")
            << QByteArray("{'sections':[{'key':'dates','rows':[{'rowId':'track-date-infra-"
                          "summit','ticked':true}]}]}")
            << "0 0 0"
            << "track-date-infra-summit track-date-tracewell-v2 "
               "track-date-investor-update";
        QTest::newRow("two rows added to a three-row section")
            << QByteArray("{'sections':[{'key':'dates','added':[{'title':'Demo day','date':"
                          "'2024-05-01'},{'source':'Board call'}]}]}")
            << "0 0 2"
            << "track-date-infra-summit track-date-tracewell-v2 track-date-investor-update "
               "added-dates-3 added-dates-4";
        QTest::newRow("ticked stream rows count, a null cadence clears it")
            << QByteArray("{'sections':[{'key':'linkedin','connectSkipped':true,'rows':[{'rowId':"
                          "'track-linkedin-uptimely','cadenceMinutes':null},{'rowId':'track-"
                          "linkedin-pingbase','ticked':false}]}]}")
            << "1 0 0"
            << "track-linkedin-uptimely track-linkedin-pingbase track-linkedin-tracewell";
    }

    void trackingCommit()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, counts);
        QFETCH(QString, rowIds);
        SimulatedOnboardingSession session(QStringLiteral("FOUNDER"), 4, true);
        const Json parsed = simSessionJson(body);
        const std::string key = parsed["sections"][0]["key"].get<std::string>();
        const Json answer = session.commitTrackingPlan(parsed);
        QCOMPARE(QStringLiteral("%1 %2 %3")
                     .arg(answer["watchRowsCommitted"].get<int>())
                     .arg(answer["datesConfirmed"].get<int>())
                     .arg(answer["datesAdded"].get<int>()),
                 counts);
        QCOMPARE(simSessionModule(session), QStringLiteral("decisions-plan"));
        QStringList ids;
        const Json plan = session.trackingPlanJson();
        for (const auto& section : plan["sections"]) {
            if (section["key"] == key) {
                for (const auto& row : section["rows"]) {
                    ids.append(QString::fromStdString(row["rowId"].get<std::string>()));
                }
                if (key == "dates") {
                    QCOMPARE(section["rows"].back().contains("cadenceMinutes"), false);
                } else {
                    QVERIFY(section["rows"][0]["cadenceMinutes"].is_null());
                }
            }
        }
        QCOMPARE(ids.join(u' '), rowIds);
        if (key == "dates" && ids.size() == 5) {
            const Json added = session.trackingPlanJson()["sections"][4]["rows"][4];
            QCOMPARE(QString::fromStdString(added.dump()),
                     QString::fromUtf8(
                         "{\"rowId\":\"added-dates-4\",\"title\":\"Board call\",\"date\":null,"
                         "\"recurrence\":\"one-time\",\"why\":\"You added this yourself.\","
                         "\"ticked\":true}"));
        }
    }

    void untickedDateTickedAgainCountsOnce()
    {
        SimulatedOnboardingSession session(QStringLiteral("FOUNDER"), 4, true);
        const Json untick = simSessionJson(
            "{'sections':[{'key':'dates','rows':[{'rowId':'track-date-infra-summit','ticked':"
            "false}]}]}");
        const Json tick = simSessionJson(
            "{'sections':[{'key':'dates','rows':[{'rowId':'track-date-infra-summit','ticked':"
            "true}]}]}");
        session.commitTrackingPlan(untick);
        QCOMPARE(session.commitTrackingPlan(tick)["datesConfirmed"].get<int>(), 1);
    }

    // A section or group that matches nothing stops the commit: earlier changes stay, the
    // time is not set and the phase does not move.
    void unknownKeysKeepEarlierChanges()
    {
        SimulatedOnboardingSession session(QStringLiteral("FOUNDER"), 4, true);
        try {
            session.commitTrackingPlan(simSessionJson(
                "{'sections':[{'key':'news','rows':[{'rowId':'track-news-rivals','ticked':false}]},"
                "{'key':'nope'}]}"));
            QFAIL("the commit went through");
        } catch (const SimulatedOnboardingError& error) {
            QCOMPARE(error.kind(), SimulatedOnboardingError::Kind::stateError);
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("[SimulatedOnboardingSession] commitTrackingPlan: unknown "
                                    "section key \"nope\""));
        }
        QCOMPARE(simSessionModule(session), QStringLiteral("tracking-plan"));
        QCOMPARE(simSessionText(session.trackingPlanJson()["sections"][2]["rows"][1]["ticked"]),
                 QStringLiteral("false"));
        QVERIFY_THROWS_EXCEPTION(
            SimulatedOnboardingError,
            session.commitDecisionsPlan(simSessionJson(
                "{'groups':[{'key':'self','rows':[{'rowKey':'decision-self-press-coverage',"
                "'ticked':'no'}]}]}")));
    }

    // Decisions: a ticked row mints its key, an unticked one is skipped, edits apply.
    void decisionsCommit()
    {
        SimulatedOnboardingSession session(QStringLiteral("FOUNDER"), 5, true);
        const Json answer = session.commitDecisionsPlan(simSessionJson(
            "{'groups':[{'key':'stream:twitter','rows':[{'rowKey':'decision-twitter-pain-point',"
            "'ticked':false,'condition':'Any pain'},{'rowKey':'decision-twitter-buyer-"
            "comparison','actions':['Tell me']}]}],'judgeText':'Quiet please.'}"));
        QCOMPARE(QString::fromStdString(answer["decisionIds"].dump()),
                 QString::fromUtf8("[\"decision-twitter-buyer-comparison\"]"));
        QCOMPARE(answer["minted"].get<int>(), 1);
        QCOMPARE(answer["skipped"].get<int>(), 1);
        const Json plan = session.decisionsPlanJson();
        QCOMPARE(simSessionText(plan["judgeText"]), QStringLiteral("Quiet please."));
        QCOMPARE(simSessionText(plan["groups"][2]["rows"][1]["condition"]),
                 QStringLiteral("Any pain"));
        QCOMPARE(QString::fromStdString(plan["groups"][2]["rows"][0]["actions"].dump()),
                 QString::fromUtf8("[\"Tell me\"]"));
        QCOMPARE(simSessionModule(session), QStringLiteral("brand-kit"));
    }

    // The last sheet approved advances; each later approval advances again.
    void planSheetApprovals()
    {
        SimulatedOnboardingSession session(QStringLiteral("FOUNDER"), 10, false);
        QCOMPARE(simSessionModule(session), QStringLiteral("rules-plan"));
        session.goBack();
        QStringList modules;
        for (const char* id : {"content-plan", "goal:goal-machinery-1", "content-plan"}) {
            session.approvePlanSheet(id, simSessionJson("[{'key':'posts_per_week'},1]"),
                                     Json::array());
            modules.append(simSessionModule(session));
        }
        QCOMPARE(modules, (QStringList{"plan-sheets", "rules-plan", "brand-kit"}));
        QCOMPARE(QString::fromStdString(session.planSheetsJson()["sheets"][1]["rows"].dump()),
                 QString::fromUtf8("[{\"key\":\"posts_per_week\"}]"));
    }

    // The watch commit reports the first activation; the review plan the latest.
    void activationTimes()
    {
        TestClock clock;
        SimulatedOnboardingSession session(QStringLiteral("FOUNDER"), 0, false);
        session.activateJson();
        clock.advance(60000);
        session.activateJson();
        const Json watch = session.commitWatchPlan(Json::array());
        QCOMPARE(simSessionText(watch["activatedAt"]), QStringLiteral("2024-01-01T00:00:00.000Z"));
        QCOMPARE(simSessionText(session.reviewPlanJson()["activatedAt"]),
                 QStringLiteral("2024-01-01T00:01:00.000Z"));
    }

    // Review rhythms follow the lanes of the picked goals and the stored schedules.
    void reviewPlan()
    {
        SimulatedOnboardingSession session(QStringLiteral("FOUNDER"), 6, false);
        session.commitSubstep(
            "goal-proposal", "pick",
            simSessionJson("{'editedOutputs':{'picks':[{'title':'Draft the monthly investor "
                           "update ready to send'}]}}"));
        session.updateReviewLine("goal-machinery-3", "0 6 1 * *");
        const Json plan = session.reviewPlanJson();
        QCOMPARE(
            QString::fromStdString(plan["rows"].dump()),
            QString::fromUtf8(
                "[{\"goalId\":\"goal-machinery-3\",\"goalName\":\"Draft the monthly investor "
                "update ready to send\",\"lane\":\"MACHINERY\",\"line\":\"I run this weekly "
                "and bring you the results to approve.\",\"cron\":\"0 6 1 * *\",\"strategyId\":"
                "\"strategy-goal-machinery-3\"}]"));
        QCOMPARE(QString::fromStdString(plan["moments"]["weeklyReview"].dump()),
                 QString::fromUtf8("{\"enabled\":false,\"goalCount\":0,\"day\":\"Monday\"}"));
    }

    // Rules given replace the lists whole; a row missing a required key fails.
    void rulesCommit()
    {
        SimulatedOnboardingSession session(QStringLiteral("FOUNDER"), 11, false);
        const Json answer = session.commitRulesPlan(
            simSessionJson("[{'key':'a','condition':'c','matters':'routine','streams':['x'],"
                           "'action':'Log it.','selected':false}]"),
            std::string(), std::nullopt);
        QCOMPARE(QString::fromStdString(answer["decisionIds"].dump()),
                 QString::fromUtf8("[\"decision-a\",\"decision-spam-mentions\"]"));
        QCOMPARE(simSessionText(answer["judgeMinted"]), QStringLiteral("false"));
        QVERIFY_THROWS_EXCEPTION(
            SimulatedOnboardingError,
            session.commitRulesPlan(simSessionJson("[{'key':'a'}]"), std::nullopt, std::nullopt));
    }

    // The connections list each provider once, as connected when the connected bucket has it.
    void connectionsListEachProviderOnce()
    {
        Json seed = fixtureFor(QStringLiteral("FOUNDER"));
        seed["connectionPlanRows"]["needed"].push_back({{"provider", "twitter"},
                                                        {"displayName", "X"},
                                                        {"why", ""},
                                                        {"forGoalIds", Json::array()},
                                                        {"maturity", "shipped"}});
        SimulatedOnboardingSession session(QStringLiteral("FOUNDER"), 0, false, seed);
        QCOMPARE(QString::fromStdString(session.oauthConnectionsJson().dump()),
                 QString::fromUtf8(
                     "[{\"provider\":\"twitter\",\"connected\":true},{\"provider\":\"linkedin\","
                     "\"connected\":false},{\"provider\":\"gmail\",\"connected\":false},"
                     "{\"provider\":\"news\",\"connected\":false}]"));
        seed["connectionPlanRows"].erase("optional");
        SimulatedOnboardingSession broken(QStringLiteral("FOUNDER"), 0, false, seed);
        QVERIFY_THROWS_EXCEPTION(SimulatedOnboardingError, (void)broken.oauthConnectionsJson());
    }

    // A seed without a required key, or with one of another kind, is refused.
    void seedsAreChecked_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("goals missing") << "goals" << QByteArray();
        QTest::newRow("judge text a number") << "rulesJudgeText" << QByteArray("3");
        QTest::newRow("a substep without an id")
            << "researchSubsteps" << QByteArray("[{'title':'x'}]");
        QTest::newRow("a goal without a lane")
            << "goals"
            << QByteArray(
                   "[{'goalId':'g','title':'t','nlIntent':'i','metric':'m','rationale':'r'}]");
    }

    void seedsAreChecked()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, value);
        Json seed = fixtureFor(QStringLiteral("FOUNDER"));
        if (value.isEmpty()) {
            seed.erase(key.toStdString());
        } else {
            seed[key.toStdString()] = simSessionJson(value);
        }
        QVERIFY_THROWS_EXCEPTION(
            SimulatedOnboardingError,
            SimulatedOnboardingSession(QStringLiteral("FOUNDER"), 0, true, seed));
    }
};

KELD_TEST(TestSimulatedOnboardingSession);
#include "tst_simulated_onboarding_session.moc"
