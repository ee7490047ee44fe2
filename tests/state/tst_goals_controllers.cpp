#include "support/await_task.h"
#include "support/test_registry.h"

#include "services/tst_auth_service_env.h"
#include "state/controller_close_check.h"

#include "services/app_wide/entity_refresh_bus.h"
#include "state/goals/goal_library_controller.h"
#include "state/goals/goals_list_controller.h"
#include "state/goals/input_streams_controller.h"
#include "state/goals/watched_subjects_controller.h"
#include "utils/async_errors.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace AuthTest;
using namespace Qt::Literals::StringLiterals;

namespace GoalsControllersTest {

using Reply = FakeService::Reply;
using Json = nlohmann::ordered_json;
using StreamsPhase = InputStreamsController::Phase;
using SubjectsPhase = WatchedSubjectsController::Phase;

Json goalsPage(const Json& items)
{
    return Json{{"status", "success"},
                {"data",
                 {{"items", items},
                  {"pagination",
                   {{"page", 1},
                    {"limit", 25},
                    {"total", items.size()},
                    {"totalPages", 1},
                    {"hasNext", false},
                    {"hasPrevious", false}}}}}};
}

Json strategiesOf(const Json& items)
{
    return Json{{"status", "success"}, {"data", items}};
}

Json streamRow(const char* id, const char* status, Json extra = Json::object())
{
    Json row = {
        {"id", id},       {"name", "Acme feed"}, {"provider", "reddit"}, {"source", "marketing"},
        {"kind", "POLL"}, {"status", status}};
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        row[it.key()] = it.value();
    }
    return row;
}

Json streamsReply(const Json& rows)
{
    return Json{{"status", "ok"}, {"data", {{"items", rows}, {"total", rows.size()}}}};
}

InputStreamRow rowOf(const Json& json)
{
    return InputStreamRow::fromJson(json);
}

QStringList subjectNames(const QList<Subject>& subjects)
{
    QStringList names;
    for (const Subject& subject : subjects) {
        names.append(subject.name());
    }
    return names;
}

} // namespace GoalsControllersTest

using namespace GoalsControllersTest;

// The goals list, the goal library, the watched subjects and the input streams controllers,
// against the fake service.
class TestGoalsControllers final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_env = std::make_unique<AuthEnv>(); }
    void cleanup() { m_env.reset(); }

    // ---- Goals

    // The three status lists go out at once; a strategy of two goals stands under both, the
    // active ones before the paused ones, the pending ones apart.
    void goalsFanOutStrategiesByGoal()
    {
        FakeService& fake = m_env->service;
        fake.on("GET", u"/strategies"_s, [](const FakeService::RecordedRequest& request) {
            const QString status = request.query.queryItemValue(u"status"_s);
            Json items = Json::array();
            if (status == u"ACTIVE"_s) {
                items.push_back({{"id", "a1"},
                                 {"name", "Run"},
                                 {"status", "ACTIVE"},
                                 {"goalIds", Json::array({"g1", "g2", ""})}});
            } else if (status == u"PAUSED"_s) {
                items.push_back({{"id", "p1"},
                                 {"name", "Rest"},
                                 {"status", "PAUSED"},
                                 {"goalIds", Json::array({"g1"})}});
            } else {
                items.push_back({{"id", "d1"},
                                 {"name", "Draft"},
                                 {"status", "PENDING"},
                                 {"goalIds", Json::array({"g2"})}});
            }
            return Reply::json(strategiesOf(items));
        });
        GoalsListController controller({});
        TestAwait::awaitTask(controller.loadStrategies());
        QStringList statuses;
        for (const auto& request : fake.requestsTo("GET", u"/strategies"_s)) {
            statuses.append(request.query.queryItemValue(u"status"_s));
            QCOMPARE(request.query.queryItemValue(u"limit"_s), u"500"_s);
        }
        statuses.sort();
        QCOMPARE(statuses, QStringList({u"ACTIVE"_s, u"PAUSED"_s, u"PENDING"_s}));
        QStringList g1;
        for (const Strategy& s : controller.runningOf(u"g1"_s)) {
            g1.append(s.id());
        }
        QCOMPARE(g1, QStringList({u"a1"_s, u"p1"_s}));
        QCOMPARE(controller.runningOf(u"g2"_s).size(), 1);
        QCOMPARE(controller.proposalsOf(u"g2"_s).first().id(), u"d1"_s);
        QVERIFY(controller.runningOf(QString()).isEmpty());

        // A failed load keeps what the last one gave.
        fake.on("GET", u"/strategies"_s, Reply::json(Json{{"message", "down"}}, 500));
        TestAwait::awaitTask(controller.loadStrategies());
        QCOMPARE(controller.runningOf(u"g1"_s).size(), 2);
    }

    // A delete that works announces the goals change: the list starts again once and the
    // strategies load once more; a subjects or sources change moves nothing.
    void goalsReloadOnlyOnTheirOwnVersion()
    {
        FakeService& fake = m_env->service;
        fake.on("GET", u"/strategies"_s, Reply::json(strategiesOf(Json::array())));
        fake.on("DELETE", u"/goals/g1"_s, Reply::empty(204));
        EntityRefreshBus& bus = EntityRefreshBus::instance();
        GoalsListController controller({.bus = &bus});
        QSignalSpy reset(&controller, &GoalsListController::listReset);
        QSignalSpy feedback(&controller, &GoalsListController::feedback);
        bus.notifySubjectsChanged();
        bus.notifySourceAdaptersChanged();
        QCOMPARE(reset.count(), 0);
        QCOMPARE(fake.count("GET", u"/strategies"_s), 0);

        TestAwait::awaitTask(controller.deleteGoal(u"g1"_s));
        QCOMPARE(fake.count("DELETE", u"/goals/g1"_s), 1);
        QCOMPARE(feedback.count(), 1);
        QCOMPARE(feedback.first().at(0).value<GoalsListController::Feedback>(),
                 GoalsListController::Feedback::deleted);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(controller.listKey(), bus.goalsVersion());
        QTRY_COMPARE(fake.count("GET", u"/strategies"_s), 3);

        fake.on("DELETE", u"/goals/g2"_s, Reply::json(Json{{"message", "no"}}, 500));
        feedback.clear();
        TestAwait::awaitTask(controller.deleteGoal(u"g2"_s));
        QCOMPARE(feedback.first().at(0).value<GoalsListController::Feedback>(),
                 GoalsListController::Feedback::deleteRefused);
        QCOMPARE(reset.count(), 1);
    }

    void goalsDeleteRunsOncePerGoal()
    {
        FakeService& fake = m_env->service;
        fake.on("DELETE", u"/goals/g1"_s,
                Reply::empty(204).withDelay(std::chrono::milliseconds(150)));
        GoalsListController controller({});
        AsyncErrors::detach(controller.deleteGoal(u"g1"_s));
        QVERIFY(controller.isDeleting(u"g1"_s));
        TestAwait::awaitTask(controller.deleteGoal(u"g1"_s));
        QTRY_VERIFY(!controller.isDeleting(u"g1"_s));
        QCOMPARE(fake.count("DELETE", u"/goals/g1"_s), 1);
    }

    // What the assistant is shown: "goals.empty" before any goal, else the goals in order with
    // their snake-case status and a null anchor when there is none.
    void goalsSnapshot()
    {
        GoalsListController controller({});
        ScreenSnapshot empty = controller.snapshot(std::nullopt, std::nullopt);
        QCOMPARE(empty.source(), u"goals.list"_s);
        QCOMPARE(empty.modules().first().moduleId(), u"goals.empty"_s);
        QCOMPARE(empty.modules().first().summary().value_or(QString()),
                 u"No goals declared yet."_s);

        controller.setLoadedGoals(
            {Goal::fromJson(Json{{"id", "g1"},
                                 {"name", "Grow"},
                                 {"status", "ACTIVE"},
                                 {"anchorSubjectName", "Acme"}}),
             Goal::fromJson(Json{{"id", "g2"}, {"name", "Win"}, {"status", "off-pace"}}),
             Goal::fromJson(Json{{"id", "g3"}, {"name", "Keep"}, {"status", "ACTIVE"}})});
        const ScreenSnapshot full = controller.snapshot(ScreenIntent::AddGoal, std::nullopt);
        QCOMPARE(full.intent(), std::optional(ScreenIntent::AddGoal));
        const ScreenSnapshotModule& module = full.modules().first();
        QCOMPARE(module.moduleId(), u"goals.list"_s);
        QCOMPARE(module.itemCount(), 3);
        QCOMPARE(module.summary().value_or(QString()), u"2 Active, 1 Off pace"_s);
        QCOMPARE(
            QString::fromStdString(module.envelope().json().dump()),
            uR"({"goals":[{"id":"g1","name":"Grow","status":"active","anchorSubjectName":"Acme"},{"id":"g2","name":"Win","status":"off_pace","anchorSubjectName":null},{"id":"g3","name":"Keep","status":"active","anchorSubjectName":null}]})"_s);
    }

    void goalsSearch_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("matches");
        QTest::newRow("blank matches") << u"   "_s << true;
        QTest::newRow("the name, any case") << u" GROW "_s << true;
        QTest::newRow("the target description only") << u"bookings"_s << true;
        QTest::newRow("neither") << u"zebra"_s << false;
    }
    void goalsSearch()
    {
        QFETCH(QString, search);
        QFETCH(bool, matches);
        GoalsListController controller({});
        controller.setLoadedGoals({Goal::fromJson(
            Json{{"id", "g1"}, {"name", "Grow revenue"}, {"targetDescription", "More bookings"}})});
        controller.setSearchText(search);
        QCOMPARE(controller.matchesSearch(controller.loadedGoals().first()), matches);
        QCOMPARE(controller.noMatch(), !matches);
    }

    // The three status requests of a load all end with the page.
    void aClosedGoalsPageCancelsItsStrategyLoad()
    {
        FakeService& fake = m_env->service;
        fake.on("GET", u"/strategies"_s, Reply::hanging());
        auto controller = std::make_unique<GoalsListController>(GoalsListController::Inputs{});
        QSignalSpy changed(controller.get(), &GoalsListController::changed);
        AsyncErrors::detach(controller->loadStrategies());
        QTRY_COMPARE_WITH_TIMEOUT(fake.count("GET", u"/strategies"_s), 3, 3000);
        controller.reset();
        QTRY_COMPARE_WITH_TIMEOUT(fake.openConnectionCount(), 0, 3000);
        QCOMPARE(fake.requests().size(), 3);
        QCOMPARE(changed.count(), 0);
    }

    // ---- Goal library

    void libraryMetaAndSeed_data()
    {
        QTest::addColumn<QString>("metric");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("meta");
        QTest::newRow("both") << u" Bookings "_s << u"40 a week"_s << u"Bookings · 40 a week"_s;
        QTest::newRow("the hint alone") << u"  "_s << u"40 a week"_s << u"40 a week"_s;
        QTest::newRow("neither") << QString() << QString() << QString();
    }
    void libraryMetaAndSeed()
    {
        QFETCH(QString, metric);
        QFETCH(QString, hint);
        QFETCH(QString, meta);
        const GoalLibraryEntry entry =
            GoalLibraryEntry::fromJson(Json{{"tag", "t1"},
                                            {"title", "Fill the calendar"},
                                            {"metricLabel", metric.toStdString()},
                                            {"targetHint", hint.toStdString()},
                                            {"intent", "  more bookings \n"}});
        QCOMPARE(GoalLibraryController::metaLine(entry), meta);
        QCOMPARE(GoalLibraryController::seedText(entry),
                 u"I'd like to add a goal — more bookings "_s);
        const ScreenSnapshot snapshot =
            GoalLibraryController::snapshot(entry, ScreenIntent::AddGoal, std::nullopt);
        QCOMPARE(snapshot.modules().first().moduleId(), u"goal_library.entry"_s);
        QCOMPARE(QString::fromStdString(snapshot.modules().first().envelope().json().dump()),
                 uR"({"tag":"t1","intent":"  more bookings \n"})"_s);
    }

    // A reply that is not a success is an empty library; a failure is the error text, and a
    // silent retry keeps it until its answer comes.
    void libraryLoads()
    {
        FakeService& fake = m_env->service;
        fake.on("GET", u"/goals/library"_s, Reply::json(Json{{"status", "error"}}));
        GoalLibraryController controller({});
        TestAwait::awaitTask(controller.load());
        QVERIFY(!controller.isLoading());
        QVERIFY(!controller.error());
        QVERIFY(controller.entries().isEmpty());

        fake.on("GET", u"/goals/library"_s, Reply::json(Json{{"message", "down"}}, 500));
        TestAwait::awaitTask(controller.load());
        QCOMPARE(controller.error().value_or(QString()),
                 u"Could not load the goal library. Tap to retry."_s);

        fake.on(
            "GET", u"/goals/library"_s,
            Reply::json(Json{{"status", "success"},
                             {"data", {{"items", Json::array({{{"tag", "t1"}, {"title", "A"}}})}}}})
                .withDelay(std::chrono::milliseconds(100)));
        AsyncErrors::detach(controller.load(true));
        QVERIFY(controller.error());
        QTRY_COMPARE(controller.entries().size(), 1);
        QVERIFY(!controller.error());
    }

    // ---- Watched subjects

    void subjectsSortAndAliases()
    {
        FakeService& fake = m_env->service;
        fake.on(
            "GET", u"/subjects"_s,
            Reply::json(Json{{"data", Json::array({{{"id", "s1"}, {"name", "beta"}},
                                                   {{"id", "s2"}, {"name", "Alpha"}},
                                                   {{"id", "s3"}, {"name", "alpha centre"}}})}}));
        WatchedSubjectsController controller({});
        TestAwait::awaitTask(controller.load());
        QCOMPARE(controller.phase(), SubjectsPhase::content);
        QCOMPARE(subjectNames(controller.subjects()),
                 QStringList({u"Alpha"_s, u"alpha centre"_s, u"beta"_s}));
    }

    void subjectsAliasLine_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("shown");
        const QString eighty(80, u'a');
        QTest::newRow("80 characters whole") << 80 << eighty;
        QTest::newRow("81 characters cut") << 81 << QString(77, u'a') + QChar(0x2026);
    }
    void subjectsAliasLine()
    {
        QFETCH(int, length);
        QFETCH(QString, shown);
        const Subject subject = Subject::fromJson(
            Json{{"id", "s1"}, {"aliases", Json::array({std::string(std::size_t(length), 'a')})}});
        QCOMPARE(WatchedSubjectsController::aliasLine(subject).value_or(QString()),
                 u"Also known as "_s + shown);
    }

    // Both lists failing is the error phase; an empty list is the empty one.
    void subjectsTellFailureFromEmpty_data()
    {
        QTest::addColumn<int>("primary");
        QTest::addColumn<int>("older");
        QTest::addColumn<int>("phase");
        QTest::newRow("both fail") << 500 << 500 << int(SubjectsPhase::error);
        QTest::newRow("the older one answers") << 404 << 200 << int(SubjectsPhase::empty);
        QTest::newRow("an empty list") << 200 << 500 << int(SubjectsPhase::empty);
    }
    void subjectsTellFailureFromEmpty()
    {
        QFETCH(int, primary);
        QFETCH(int, older);
        QFETCH(int, phase);
        FakeService& fake = m_env->service;
        fake.on("GET", u"/subjects"_s, Reply::json(Json{{"data", Json::array()}}, primary));
        fake.on("GET", u"/user/operates-subjects"_s,
                Reply::json(Json{{"data", Json::array()}}, older));
        WatchedSubjectsController controller({});
        TestAwait::awaitTask(controller.load());
        QCOMPARE(int(controller.phase()), phase);
        QCOMPARE(!controller.error().isEmpty(), phase == int(SubjectsPhase::error));
    }

    // Only an endpoint that does not know the delete sends it to the older one; a stop that
    // works drops the subject and reloads, one that fails says so by name.
    void subjectsStopWatching_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("olderCalls");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("done") << 204 << 0 << true;
        QTest::newRow("unknown, the older one") << 404 << 1 << true;
        QTest::newRow("a failure stays") << 500 << 0 << false;
    }
    void subjectsStopWatching()
    {
        QFETCH(int, status);
        QFETCH(int, olderCalls);
        QFETCH(bool, stopped);
        FakeService& fake = m_env->service;
        fake.on("GET", u"/subjects"_s,
                Reply::json(Json{{"data", Json::array({{{"id", "s1"}, {"name", "Acme"}}})}}));
        fake.on("DELETE", u"/subjects/s1"_s, Reply::empty(status));
        fake.on("DELETE", u"/user/operates-subjects/s1"_s, Reply::empty(204));
        WatchedSubjectsController controller({});
        TestAwait::awaitTask(controller.load());
        QSignalSpy failed(&controller, &WatchedSubjectsController::stopFailed);
        TestAwait::awaitTask(controller.stopWatching(u"s1"_s));
        QCOMPARE(fake.count("DELETE", u"/user/operates-subjects/s1"_s), olderCalls);
        if (stopped) {
            QCOMPARE(failed.count(), 0);
            QVERIFY(controller.subjects().isEmpty());
            QCOMPARE(controller.phase(), SubjectsPhase::loading);
            QTRY_COMPARE(fake.count("GET", u"/subjects"_s), 2);
        } else {
            QCOMPARE(failed.count(), 1);
            QCOMPARE(failed.first().at(0).toString(), u"I couldn't stop watching Acme."_s);
            QCOMPARE(controller.subjects().size(), 1);
            QCOMPARE(fake.count("GET", u"/subjects"_s), 1);
        }
    }

    void subjectsStopRunsOnce()
    {
        FakeService& fake = m_env->service;
        fake.on("DELETE", u"/subjects/s1"_s,
                Reply::empty(500).withDelay(std::chrono::milliseconds(150)));
        WatchedSubjectsController controller({});
        AsyncErrors::detach(controller.stopWatching(u"s1"_s));
        QVERIFY(controller.isStopping(u"s1"_s));
        TestAwait::awaitTask(controller.stopWatching(u"s1"_s));
        QTRY_VERIFY(!controller.isStopping(u"s1"_s));
        QCOMPARE(fake.count("DELETE", u"/subjects/s1"_s), 1);
    }

    void subjectsReloadOnlyOnTheirOwnVersion()
    {
        FakeService& fake = m_env->service;
        fake.on("GET", u"/subjects"_s, Reply::json(Json{{"data", Json::array()}}));
        EntityRefreshBus& bus = EntityRefreshBus::instance();
        WatchedSubjectsController controller({.bus = &bus});
        bus.notifyGoalsChanged();
        bus.notifySourceAdaptersChanged();
        QTest::qWait(50);
        QCOMPARE(fake.count("GET", u"/subjects"_s), 0);
        bus.notifySubjectsChanged();
        QTRY_COMPARE(fake.count("GET", u"/subjects"_s), 1);
    }

    void subjectsPublished()
    {
        const Subject subject = Subject::fromJson(
            Json{{"id", "s1"}, {"name", "Ward 12"}, {"category", "region"}, {"aliases", {"W12"}}});
        QCOMPARE(
            QString::fromStdString(WatchedSubjectsController::listItem(subject).dump()),
            uR"({"id":"s1","name":"Ward 12","category":"Place / region","aliases":["W12"]})"_s);
        const Subject other = Subject::fromJson(Json{{"id", "s2"}, {"category", "media_outlet"}});
        QCOMPARE(QString::fromStdString(WatchedSubjectsController::listItem(other).dump()),
                 uR"({"id":"s2","name":"","category":"Publication"})"_s);
        QCOMPARE(WatchedSubjectsController::listSummary(1), u"1 subject"_s);
        QCOMPARE(WatchedSubjectsController::listSummary(2), u"2 subjects"_s);
    }

    void aClosedSubjectsPageCancelsItsLoad()
    {
        ControllerCloseCheck::closesMidRequest<WatchedSubjectsController>(
            m_env->service, "GET", u"/subjects"_s,
            std::make_unique<WatchedSubjectsController>(WatchedSubjectsController::Inputs{}),
            [](WatchedSubjectsController& c) { AsyncErrors::detach(c.load()); });
    }

    // ---- Input streams

    void streamsRequest_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("health");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("title");
        QTest::newRow("everything")
            << QString() << QString() << u"ACTIVE,PAUSED"_s << u"Sources I'm watching"_s;
        QTest::newRow("needs attention")
            << QString() << u"needs-attention"_s << u"FAILED,PAUSED"_s << u"System alerts"_s;
        QTest::newRow("one provider")
            << u"reddit"_s << QString() << u"ACTIVE,PAUSED"_s << u"Reddit — what I'm watching"_s;
        QTest::newRow("an unknown provider")
            << u"mastodon"_s << QString() << u"ACTIVE,PAUSED"_s << u"Webhook — what I'm watching"_s;
    }
    void streamsRequest()
    {
        QFETCH(QString, provider);
        QFETCH(QString, health);
        QFETCH(QString, status);
        QFETCH(QString, title);
        FakeService& fake = m_env->service;
        fake.on("GET", u"/bios/input-streams"_s, Reply::json(streamsReply(Json::array())));
        InputStreamsController controller(
            {.provider = provider.isEmpty() ? std::nullopt : std::optional(provider),
             .health = health.isEmpty() ? std::nullopt : std::optional(health)});
        TestAwait::awaitTask(controller.load());
        QCOMPARE(controller.title(), title);
        QCOMPARE(controller.phase(), StreamsPhase::empty);
        const auto sent = fake.requestsTo("GET", u"/bios/input-streams"_s);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().query.queryItemValue(u"status"_s, QUrl::FullyDecoded), status);
        QCOMPARE(sent.first().query.hasQueryItem(u"provider"_s), !provider.isEmpty());
    }

    // A change that works is announced and the list loads again once through the bus; one that
    // fails says so and announces nothing.
    void streamsPause_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("succeeded");
        QTest::newRow("200") << 200 << true;
        QTest::newRow("204") << 204 << true;
        QTest::newRow("500") << 500 << false;
    }
    void streamsPause()
    {
        QFETCH(int, status);
        QFETCH(bool, succeeded);
        FakeService& fake = m_env->service;
        fake.on("GET", u"/bios/input-streams"_s,
                Reply::json(streamsReply(Json::array({streamRow("i1", "ACTIVE")}))));
        fake.on("PATCH", u"/bios/input-streams/i1"_s,
                status == 204 ? Reply::empty(204) : Reply::json(Json{{"ok", true}}, status));
        EntityRefreshBus& bus = EntityRefreshBus::instance();
        InputStreamsController controller({.bus = &bus});
        TestAwait::awaitTask(controller.load());
        const qint64 version = bus.sourceAdaptersVersion();
        QSignalSpy feedback(&controller, &InputStreamsController::feedback);
        TestAwait::awaitTask(controller.pause(u"i1"_s));
        QCOMPARE(feedback.count(), 1);
        QCOMPARE(feedback.first().at(1).toBool(), succeeded);
        QCOMPARE(feedback.first().at(0).toString(),
                 succeeded ? u"Paused — I'll stop checking until you resume."_s
                           : u"I couldn't pause that one — please try again."_s);
        const auto patches = fake.requestsTo("PATCH", u"/bios/input-streams/i1"_s);
        QCOMPARE(patches.size(), 1);
        QCOMPARE(QString::fromStdString(Json::parse(patches.first().body.toStdString()).dump()),
                 uR"({"status":"PAUSED"})"_s);
        QCOMPARE(bus.sourceAdaptersVersion(), version + (succeeded ? 1 : 0));
        QTRY_COMPARE(fake.count("GET", u"/bios/input-streams"_s), succeeded ? 2 : 1);
        QTest::qWait(50);
        QCOMPARE(fake.count("GET", u"/bios/input-streams"_s), succeeded ? 2 : 1);
    }

    void streamsActionRunsOnce()
    {
        FakeService& fake = m_env->service;
        fake.on("GET", u"/bios/input-streams"_s,
                Reply::json(streamsReply(Json::array({streamRow("i1", "PAUSED")}))));
        fake.on("PATCH", u"/bios/input-streams/i1"_s,
                Reply::empty(204).withDelay(std::chrono::milliseconds(150)));
        InputStreamsController controller({});
        TestAwait::awaitTask(controller.load());
        AsyncErrors::detach(controller.resume(u"i1"_s));
        QVERIFY(controller.isBusy(u"i1"_s));
        TestAwait::awaitTask(controller.resume(u"i1"_s));
        QTRY_VERIFY(!controller.isBusy(u"i1"_s));
        QCOMPARE(fake.count("PATCH", u"/bios/input-streams/i1"_s), 1);
    }

    void streamsCadence_data()
    {
        QTest::addColumn<Json>("cadence");
        QTest::addColumn<qint64>("chosen");
        QTest::addColumn<int>("sent");
        QTest::newRow("no cadence, an hour chosen") << Json(nullptr) << qint64(60) << 0;
        QTest::newRow("the current one") << Json(360) << qint64(360) << 0;
        QTest::newRow("every 6 hours") << Json(nullptr) << qint64(360) << 1;
    }
    void streamsCadence()
    {
        QFETCH(Json, cadence);
        QFETCH(qint64, chosen);
        QFETCH(int, sent);
        FakeService& fake = m_env->service;
        fake.on("GET", u"/bios/input-streams"_s,
                Reply::json(streamsReply(
                    Json::array({streamRow("i1", "ACTIVE", {{"cadenceMinutes", cadence}})}))));
        fake.on("PATCH", u"/bios/input-streams/i1"_s, Reply::json(Json{{"ok", true}}));
        InputStreamsController controller({});
        TestAwait::awaitTask(controller.load());
        QSignalSpy feedback(&controller, &InputStreamsController::feedback);
        TestAwait::awaitTask(controller.changeCadence(u"i1"_s, chosen));
        const auto patches = fake.requestsTo("PATCH", u"/bios/input-streams/i1"_s);
        QCOMPARE(patches.size(), sent);
        if (sent) {
            QCOMPARE(QString::fromStdString(Json::parse(patches.first().body.toStdString()).dump()),
                     uR"({"cadenceMinutes":360})"_s);
            QCOMPARE(feedback.first().at(0).toString(), u"I'll check this one every 6 hours."_s);
        }
    }

    void streamsNewestLoadWins()
    {
        FakeService& fake = m_env->service;
        fake.on("GET", u"/bios/input-streams"_s,
                QList<Reply>{Reply::json(streamsReply(Json::array({streamRow("old", "ACTIVE")})))
                                 .withDelay(std::chrono::milliseconds(300)),
                             Reply::json(streamsReply(Json::array({streamRow("new", "ACTIVE")})))});
        InputStreamsController controller({});
        AsyncErrors::detach(controller.load());
        QTRY_COMPARE(fake.count("GET", u"/bios/input-streams"_s), 1);
        TestAwait::awaitTask(controller.load());
        QCOMPARE(controller.streams().first().id(), u"new"_s);
        QTest::qWait(400);
        QCOMPARE(controller.streams().size(), 1);
        QCOMPARE(controller.streams().first().id(), u"new"_s);
    }

    void streamsRulesLink_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<bool>("tracking");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("location");
        QTest::newRow("reddit") << u"reddit"_s << true << true
                                << u"/decisions?scope=watch:reddit"_s;
        QTest::newRow("meta ads") << u"meta_ads"_s << true << true
                                  << u"/decisions?scope=watch:meta-ads"_s;
        QTest::newRow("email has no key") << u"email"_s << true << true << u"/decisions"_s;
        QTest::newRow("no tracking flag")
            << u"reddit"_s << false << false << u"/decisions?scope=watch:reddit"_s;
    }
    void streamsRulesLink()
    {
        QFETCH(QString, provider);
        QFETCH(bool, tracking);
        QFETCH(bool, visible);
        QFETCH(QString, location);
        const Json rule = {{"id", "r1"}, {"summary", "Reply to complaints"}, {"scope", "x"}};
        FakeService& fake = m_env->service;
        fake.on("GET", u"/bios/input-streams"_s,
                Reply::json(streamsReply(Json::array(
                    {streamRow("i1", "ACTIVE",
                               {{"trackingBehavior", tracking}, {"boundDecisions", {rule}}}),
                     streamRow("i2", "ACTIVE", {{"boundDecisions", {rule}}})}))));
        InputStreamsController controller({.provider = provider});
        TestAwait::awaitTask(controller.load());
        QCOMPARE(controller.rulesLinkVisible(), visible);
        QCOMPARE(controller.boundRuleCount(), 1);
        QCOMPARE(controller.rulesLocation(), location);
    }

    void streamsHeadings_data()
    {
        QTest::addColumn<Json>("row");
        QTest::addColumn<QString>("heading");
        QTest::newRow("reddit source") << streamRow("i1", "ACTIVE") << u"Reddit — r/marketing"_s;
        QTest::newRow("twitter keeps one at sign")
            << streamRow("i1", "ACTIVE", {{"provider", "twitter"}, {"source", " @acme "}})
            << u"Twitter — @acme"_s;
        QTest::newRow("display name first")
            << streamRow("i1", "ACTIVE", {{"displayName", " Acme News "}})
            << u"Reddit — Acme News"_s;
        QTest::newRow("neither: the name")
            << streamRow("i1", "ACTIVE", {{"source", ""}}) << u"Acme feed"_s;
    }
    void streamsHeadings()
    {
        QFETCH(Json, row);
        QFETCH(QString, heading);
        QCOMPARE(InputStreamText::focalHeading(rowOf(row)), heading);
    }

    void streamsCadenceLines_data()
    {
        QTest::addColumn<Json>("row");
        QTest::addColumn<QString>("line");
        const auto poll = [](Json minutes) {
            return streamRow("i1", "ACTIVE", {{"cadenceMinutes", minutes}});
        };
        QTest::newRow("a day") << poll(1440) << u"Checking every day"_s;
        QTest::newRow("two days") << poll(2880) << u"Checking every 2 days"_s;
        QTest::newRow("an hour") << poll(60) << u"Checking every hour"_s;
        QTest::newRow("two hours") << poll(120) << u"Checking every 2 hours"_s;
        QTest::newRow("90 minutes") << poll(90) << u"Checking every 90 min"_s;
        QTest::newRow("no cadence") << poll(nullptr) << u"Checking on a cadence"_s;
        QTest::newRow("webhook default") << streamRow("i1", "ACTIVE", {{"kind", "WEBHOOK"}})
                                         << u"Push, batched every 10 min (Keld default)"_s;
        QTest::newRow("webhook realtime")
            << streamRow("i1", "ACTIVE",
                         {{"kind", "WEBHOOK"}, {"config", {{"webhookMode", "realtime"}}}})
            << u"Push, real-time"_s;
    }
    void streamsCadenceLines()
    {
        QFETCH(Json, row);
        QFETCH(QString, line);
        QCOMPARE(InputStreamText::cadenceLine(rowOf(row)), line);
    }

    void streamsMenus_data()
    {
        using A = InputStreamsController::Action;
        QTest::addColumn<Json>("row");
        QTest::addColumn<QList<A>>("actions");
        QTest::newRow("paused poll")
            << streamRow("i1", "PAUSED") << QList<A>{A::resume, A::changeCadence, A::stop};
        QTest::newRow("failed webhook")
            << streamRow("i1", "FAILED", {{"kind", "WEBHOOK"}}) << QList<A>{A::pause, A::stop};
        QTest::newRow("archived") << streamRow("i1", "ARCHIVED") << QList<A>{};
    }
    void streamsMenus()
    {
        using A = InputStreamsController::Action;
        QFETCH(Json, row);
        QFETCH(QList<A>, actions);
        QCOMPARE(InputStreamsController::menuActions(rowOf(row)), actions);
    }

    void streamsSearchMatchesTheProviderLabel()
    {
        FakeService& fake = m_env->service;
        fake.on("GET", u"/bios/input-streams"_s,
                Reply::json(streamsReply(Json::array(
                    {streamRow("i1", "ACTIVE", {{"provider", "youtube"}, {"source", "chan"}}),
                     streamRow("i2", "ACTIVE")}))));
        InputStreamsController controller({});
        TestAwait::awaitTask(controller.load());
        controller.setSearchText(u"  YOU "_s);
        QCOMPARE(controller.displayedStreams().size(), 1);
        QCOMPARE(controller.displayedStreams().first().id(), u"i1"_s);
        QCOMPARE(InputStreamsController::listSummary(controller.streams()), u"2 active"_s);
    }

    void aClosedStreamsPageCancelsItsLoad()
    {
        ControllerCloseCheck::closesMidRequest<InputStreamsController>(
            m_env->service, "GET", u"/bios/input-streams"_s,
            std::make_unique<InputStreamsController>(InputStreamsController::Inputs{}),
            [](InputStreamsController& c) { AsyncErrors::detach(c.load()); });
    }

private:
    std::unique_ptr<AuthEnv> m_env;
};

KELD_TEST(TestGoalsControllers);
#include "tst_goals_controllers.moc"
