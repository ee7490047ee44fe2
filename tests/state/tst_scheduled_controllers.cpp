#include "support/await_task.h"
#include "support/test_clock.h"
#include "support/test_registry.h"

#include "services/tst_auth_service_env.h"
#include "state/controller_close_check.h"

#include "state/scheduled/broadcast_controllers.h"
#include "state/scheduled/detail_controllers.h"
#include "state/scheduled/library_controllers.h"
#include "state/scheduled/scheduled_list_controllers.h"
#include "state/scheduled/scheduled_rules.h"
#include "utils/async_errors.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <cstdlib>
#include <ctime>
#include <memory>

using namespace AuthTest;
using namespace Qt::Literals::StringLiterals;
using Reply = FakeService::Reply;
using Json = nlohmann::ordered_json;
using Feedback = ScheduledScreen::Feedback;

namespace {

Json scheduledList(const Json& items)
{
    return Json{{"data", items}};
}

Json routineJson(const char* id, const char* name, const char* status = "SCHEDULED")
{
    return Json{{"id", id}, {"name", name}, {"status", status}, {"intervalMinutes", 1440}};
}

Json planJson(const char* id, int steps, std::optional<int> maxSteps = std::nullopt)
{
    Json list = Json::array();
    for (int i = 0; i < steps; ++i) {
        list.push_back({{"order", i}, {"offsetMinutes", i * 1440}});
    }
    Json plan{{"id", id}, {"name", "Nudge"}, {"status", "ACTIVE"}, {"steps", list}};
    if (maxSteps) {
        plan["maxSteps"] = *maxSteps;
    }
    return plan;
}

Json sagaPage(const QList<QString>& ids, std::optional<int> totalPages)
{
    Json items = Json::array();
    for (const QString& id : ids) {
        items.push_back({{"sagaId", id.toStdString()}, {"conversationTitle", "Rally"}});
    }
    Json data{{"items", items}};
    if (totalPages) {
        data["pagination"] = {{"totalPages", *totalPages}};
    }
    return Json{{"status", "success"}, {"data", data}};
}

QStringList sagaIds(const BroadcastActivityController& c)
{
    QStringList ids;
    for (const BroadcastSagaCard& card : c.sagas()) {
        ids.append(card.sagaId);
    }
    return ids;
}

// Runs `task` to its end, then lets the client read what is still on its way.
template <typename Task> void settle(FakeService& fake, Task task)
{
    TestAwait::awaitTask(std::move(task));
    QTRY_COMPARE_WITH_TIMEOUT(fake.repliesUnderWay(), 0, 5000);
}

struct ZoneOverride {
    explicit ZoneOverride(const char* zone)
        : m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneOverride()
    {
        if (m_old.isEmpty()) {
            qunsetenv("TZ");
        } else {
            qputenv("TZ", m_old);
        }
        tzset();
    }
    QByteArray m_old;
};

} // namespace

// The scheduled-work screens' rules and controllers against the fake service.
class TestScheduledControllers final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_env = std::make_unique<AuthEnv>(); }
    void cleanup() { m_env.reset(); }

    void planTexts_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("maxSteps");
        QTest::addColumn<int>("people");
        QTest::addColumn<QString>("counts");
        // -1: not sent.
        QTest::newRow("one step, no count") << 1 << -1 << -1 << u"1 touch"_s;
        QTest::newRow("cap below the steps") << 3 << 2 << -1 << u"2 touches"_s;
        QTest::newRow("cap above the steps") << 3 << 5 << 0 << u"3 touches · 0 people"_s;
        QTest::newRow("one person") << 2 << -1 << 1 << u"2 touches · 1 person"_s;
    }
    void planTexts()
    {
        QFETCH(int, steps);
        QFETCH(int, maxSteps);
        QFETCH(int, people);
        QFETCH(QString, counts);
        Json plan = planJson("s1", steps, maxSteps < 0 ? std::nullopt : std::optional(maxSteps));
        if (people >= 0) {
            plan["_count"] = {{"enrollments", people}};
        }
        QCOMPARE(ScheduledRules::planCountsLine(Sequence::fromJson(plan)), counts);
    }

    void stepProgressIsClamped_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("maxSteps");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("progress");
        QTest::newRow("capped plan") << 4 << 2 << 3 << u"Step 2 of 2"_s;
        QTest::newRow("first step") << 3 << -1 << 0 << u"Step 1 of 3"_s;
        QTest::newRow("negative") << 3 << -1 << -4 << u"Step 1 of 3"_s;
        QTest::newRow("past the end") << 3 << -1 << 9 << u"Step 3 of 3"_s;
        QTest::newRow("no steps to send") << 3 << 0 << 1 << QString();
    }
    void stepProgressIsClamped()
    {
        QFETCH(int, steps);
        QFETCH(int, maxSteps);
        QFETCH(int, current);
        QFETCH(QString, progress);
        const qint64 limit = ScheduledRules::planStepLimit(
            steps, maxSteps < 0 ? std::nullopt : std::optional<qint64>(maxSteps));
        QCOMPARE(ScheduledRules::stepProgress(current, limit), progress);
    }

    void textRules_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");
        QTest::newRow("day 0") << u"day"_s << u"0"_s << u"0"_s;
        QTest::newRow("day 3") << u"day"_s << u"4320"_s << u"3"_s;
        QTest::newRow("still day 0") << u"day"_s << u"1439"_s << u"0"_s;
        QTest::newRow("category words")
            << u"category"_s << u"real_estate-LEADS"_s << u"Real Estate Leads"_s;
        QTest::newRow("category empty") << u"category"_s << QString() << u"Other"_s;
        QTest::newRow("category only separators") << u"category"_s << u"-_"_s << u"Other"_s;
        QTest::newRow("due date") << u"project"_s << u"2025-08-31"_s << u"31 Aug 2025"_s;
        QTest::newRow("due as written") << u"project"_s << u"end of Q3"_s << u"end of Q3"_s;
        QTest::newRow("due with a time")
            << u"project"_s << u"2025-03-05T23:30:00+05:00"_s << u"5 Mar 2025"_s;
        QTest::newRow("saga time") << u"saga"_s << u"2025-03-05T14:07:00Z"_s << u"5/3/2025 14:07"_s;
        QTest::newRow("saga time offset")
            << u"saga"_s << u"2025-12-01T09:05:00-03:00"_s << u"1/12/2025 09:05"_s;
        QTest::newRow("saga time unparsable") << u"saga"_s << u"yesterday"_s << u"yesterday"_s;
        QTest::newRow("emails one") << u"emails"_s << u"1"_s << u"1 email"_s;
        QTest::newRow("emails none") << u"emails"_s << u"0"_s << u"0 emails"_s;
    }
    void textRules()
    {
        QFETCH(QString, kind);
        QFETCH(QString, input);
        QFETCH(QString, shown);
        // The zone of the machine must not move a time that names its own.
        for (const char* zone : {"UTC", "Asia/Kolkata", "America/Los_Angeles"}) {
            const ZoneOverride local(zone);
            QString got;
            if (kind == u"day"_s) {
                got = QString::number(ScheduledRules::stepDay(input.toLongLong()));
            } else if (kind == u"category"_s) {
                got = ScheduledRules::libraryCategoryLabel(input);
            } else if (kind == u"project"_s) {
                got = ScheduledRules::projectDate(input);
            } else if (kind == u"saga"_s) {
                got = ScheduledRules::sagaDateTime(input);
            } else {
                got = ScheduledRules::emailCountLabel(input.toLongLong());
            }
            QCOMPARE(got, shown);
        }
    }

    void broadcastAgeOnTheInjectedClock_data()
    {
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<QString>("shown");
        QTest::newRow("future") << qint64(-300) << u"Just now"_s;
        QTest::newRow("59 s") << qint64(59) << u"Just now"_s;
        QTest::newRow("90 s") << qint64(90) << u"1m ago"_s;
        QTest::newRow("2 h") << qint64(7300) << u"2h ago"_s;
        QTest::newRow("26 h") << qint64(26 * 3600) << u"1d ago"_s;
        QTest::newRow("8 days") << qint64(8 * 86400) << u"24/12/2023"_s;
    }
    void broadcastAgeOnTheInjectedClock()
    {
        QFETCH(qint64, ageSeconds);
        QFETCH(QString, shown);
        const TestClock clock; // 2024-01-01T00:00:00Z
        BroadcastSagaCard card;
        card.createdAt =
            QDateTime::fromSecsSinceEpoch(TestClock::kDefaultStartMicros / 1000000 - ageSeconds,
                                          QTimeZone::utc())
                .toString(Qt::ISODate);
        QCOMPARE(BroadcastActivityController::ageText(card), shown);
    }

    // Older than a week: the date of the text's UTC time when it has Z or an offset.
    void broadcastAgeDateIsTheUtcDate_data()
    {
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<QString>("shown");
        QTest::newRow("utc") << u"2023-12-20T23:30:00Z"_s << u"20/12/2023"_s;
        QTest::newRow("west offset past midnight")
            << u"2023-12-20T23:30:00-02:00"_s << u"21/12/2023"_s;
        QTest::newRow("east offset before midnight")
            << u"2023-12-21T01:30:00+05:00"_s << u"20/12/2023"_s;
        QTest::newRow("east offset same day") << u"2023-12-21T12:00:00+05:30"_s << u"21/12/2023"_s;
        QTest::newRow("no zone") << u"2023-12-20T23:30:00"_s << u"20/12/2023"_s;
    }
    void broadcastAgeDateIsTheUtcDate()
    {
        QFETCH(QString, createdAt);
        QFETCH(QString, shown);
        const TestClock clock; // 2024-01-01T00:00:00Z
        BroadcastSagaCard card;
        card.createdAt = createdAt;
        QCOMPARE(BroadcastActivityController::ageText(card), shown);
    }

    void membersGroupByKind()
    {
        QList<ProjectMember> members;
        for (const auto& [kind, name] :
             QList<std::pair<const char*, const char*>>{{"task", "Call printer"},
                                                        {"note", "Brief"},
                                                        {"custom", "Mood board"},
                                                        {"note", "Budget"}}) {
            members.append(ProjectMember::fromJson({{"memberKind", kind}, {"memberName", name}}));
        }
        QStringList shown;
        for (const ScheduledRules::MemberGroup& group : ScheduledRules::groupMembers(members)) {
            QStringList names;
            for (const ProjectMember& m : group.members) {
                names.append(m.memberName());
            }
            shown.append(group.label + u": "_s + names.join(u", "_s));
        }
        QCOMPARE(shown, QStringList({u"Notes: Brief, Budget"_s, u"Tasks: Call printer"_s,
                                     u"custom: Mood board"_s}));
    }

    void routineActionsSendTheirCalls_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("toast");
        using A = RoutinesController::Action;
        QTest::newRow("pause") << int(A::pause) << QByteArray("PATCH") << u"/routines/r1"_s
                               << QByteArray("{\"status\":\"PAUSED\"}") << u"Paused"_s;
        QTest::newRow("resume") << int(A::resume) << QByteArray("PATCH") << u"/routines/r1"_s
                                << QByteArray("{\"status\":\"SCHEDULED\"}") << u"Resumed"_s;
        QTest::newRow("run now") << int(A::runNow) << QByteArray("POST")
                                 << u"/routines/r1/trigger"_s << QByteArray() << u"Running now"_s;
        QTest::newRow("remove") << int(A::remove) << QByteArray("DELETE") << u"/routines/r1"_s
                                << QByteArray() << u"Removed"_s;
    }
    void routineActionsSendTheirCalls()
    {
        QFETCH(int, action);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, toast);
        FakeService& fake = m_env->service;
        fake.on("GET", u"/routines"_s,
                Reply::json(scheduledList(Json::array({routineJson("r1", "Morning numbers")}))));
        fake.on(method, path, Reply::json({{"data", routineJson("r1", "Morning numbers")}}));
        RoutinesController c({});
        settle(fake, c.load());
        QSignalSpy feedback(&c, &ScheduledScreen::feedback);
        settle(fake, c.act(c.records().first(), RoutinesController::Action(action)));
        const auto sent = fake.requestsTo(method, path);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().body, body);
        QCOMPARE(feedback.count(), 1);
        QCOMPARE(feedback.first().at(1).toString(), toast);
        QCOMPARE(feedback.first().at(2).toString(),
                 (toast == u"Running now"_s ? u"I ran"_s : u"I "_s + toast.toLower()) +
                     u" \"Morning numbers\"."_s);
        // A success reloads the list.
        QCOMPARE(fake.count("GET", u"/routines"_s), 2);
    }

    void aBusyRowRefusesASecondAction()
    {
        FakeService& fake = m_env->service;
        fake.on("GET", u"/routines"_s,
                Reply::json(scheduledList(Json::array({routineJson("r1", "Morning numbers")}))));
        fake.on("POST", u"/routines/r1/trigger"_s,
                Reply::json(Json::object()).withDelay(std::chrono::milliseconds(150)));
        RoutinesController c({});
        settle(fake, c.load());
        const Routine routine = c.records().first();
        AsyncErrors::detach(c.act(routine, RoutinesController::Action::runNow));
        QVERIFY(c.isBusy(u"r1"_s));
        settle(fake, c.act(routine, RoutinesController::Action::runNow));
        QTRY_VERIFY(!c.isBusy(u"r1"_s));
        QTRY_COMPARE_WITH_TIMEOUT(fake.repliesUnderWay(), 0, 5000);
        QCOMPARE(fake.count("POST", u"/routines/r1/trigger"_s), 1);
    }

    void routineMenusAndLoadErrors()
    {
        using A = RoutinesController::Action;
        QCOMPARE(RoutinesController::actionsFor(RoutineStatus::paused),
                 QList<A>({A::resume, A::runNow, A::remove}));
        QCOMPARE(RoutinesController::actionsFor(RoutineStatus::scheduled),
                 QList<A>({A::pause, A::runNow, A::remove}));
        QCOMPARE(RoutinesController::actionsFor(RoutineStatus::completed),
                 QList<A>({A::runNow, A::remove}));
        QVERIFY(FollowUpPlansController::actionsFor(SequenceStatus::archived).isEmpty());
        QCOMPARE(RoutinesController::removeQuestion(
                     Routine::fromJson(routineJson("r1", "Morning numbers"))),
                 u"Remove \"Morning numbers\"?"_s);

        FakeService& fake = m_env->service;
        fake.on("GET", u"/routines"_s, Reply::json(Json::object(), 500));
        RoutinesController c({});
        settle(fake, c.load());
        QCOMPARE(c.phase(), ScheduledScreen::Phase::error);
        QVERIFY(!c.errorText().isEmpty());
        QVERIFY(!c.controlsVisible());
    }

    void searchIsByNameOnly()
    {
        FakeService& fake = m_env->service;
        Json described = routineJson("r2", "Weekly digest");
        described["description"] = "morning report";
        fake.on("GET", u"/routines"_s,
                Reply::json(
                    scheduledList(Json::array({routineJson("r1", "Morning numbers"), described}))));
        RoutinesController c({});
        settle(fake, c.load());
        c.setSearchText(u"  MORNING "_s);
        QCOMPARE(c.displayed().size(), 1);
        QCOMPARE(c.displayed().first().id(), u"r1"_s);
        c.setSearchText(u"   "_s);
        QCOMPARE(c.displayed().size(), 2);
    }

    void checkinImportEncodesTheTagAndKeepsAFailedEntryAddable()
    {
        FakeService& fake = m_env->service;
        fake.on("GET", u"/routines/library"_s,
                Reply::json({{"status", "success"},
                             {"data",
                              {{"items", Json::array({{{"tag", "a/b c"}, {"title", "Numbers"}},
                                                      {{"tag", "t2"}, {"title", "Other"}}})}}}}));
        fake.on("POST", u"/routines/library/a%2Fb%20c/import"_s,
                QList<Reply>{Reply::json({{"status", "error"}}),
                             Reply::json({{"status", "success"}, {"data", {{"id", "r9"}}}})});
        CheckinLibraryController c({});
        settle(fake, c.load());
        QSignalSpy feedback(&c, &ScheduledScreen::feedback);
        settle(fake, c.add(u"a/b c"_s));
        QCOMPARE(fake.count("POST", u"/routines/library/a%2Fb%20c/import"_s), 1);
        QCOMPARE(feedback.count(), 1);
        QCOMPARE(feedback.first().at(0).value<Feedback>(), Feedback::error);
        QCOMPARE(feedback.first().at(1).toString(),
                 u"Couldn't add this check-in. Please try again."_s);
        QVERIFY(!c.entries().first().imported());
        QVERIFY(!c.addingTag());

        // While one runs, another is refused; only the added entry turns "Added".
        AsyncErrors::detach(c.add(u"a/b c"_s));
        QCOMPARE(c.addingTag(), std::optional<QString>(u"a/b c"_s));
        AsyncErrors::detach(c.add(u"t2"_s));
        QTRY_VERIFY(!c.addingTag());
        QVERIFY(c.entries().at(0).imported());
        QVERIFY(!c.entries().at(1).imported());
        QCOMPARE(fake.count("POST", u"/routines/library/t2/import"_s), 0);
    }

    void aWaitingEnrollmentStartsOver()
    {
        FakeService& fake = m_env->service;
        fake.on("GET", u"/sequences/s1"_s, Reply::json({{"data", planJson("s1", 4, 2)}}));
        fake.on("GET", u"/sequences/s1/enrollments"_s,
                Reply::json(scheduledList(Json::array({{{"id", "e1"},
                                                        {"status", "WAITING"},
                                                        {"currentStep", 3},
                                                        {"contact", {{"name", "Ada"}}}}}))));
        fake.on("PATCH", u"/sequences/s1/enrollments/e1"_s,
                Reply::json({{"data", Json::object()}}));
        FollowUpPlanDetailController c({.id = u"s1"_s});
        settle(fake, c.load());
        QCOMPARE(c.enrollments().size(), 1);
        const SequenceEnrollment enrollment = c.enrollments().first();
        QCOMPARE(c.progressLine(enrollment), u"Step 2 of 2"_s);
        using A = FollowUpPlanDetailController::Action;
        QCOMPARE(FollowUpPlanDetailController::actionsFor(enrollment.status()),
                 QList<A>({A::resume, A::stop}));
        QCOMPARE(FollowUpPlanDetailController::resumeLabel(enrollment.status()), u"Start over"_s);
        QSignalSpy feedback(&c, &ScheduledScreen::feedback);
        settle(fake, c.act(enrollment, A::resume));
        const auto sent = fake.requestsTo("PATCH", u"/sequences/s1/enrollments/e1"_s);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().body, QByteArray("{\"status\":\"ACTIVE\"}"));
        QCOMPARE(feedback.first().at(1).toString(), u"resumed"_s);
        QCOMPARE(feedback.first().at(2).toString(), u"Ada resumed."_s);
        QCOMPARE(fake.count("GET", u"/sequences/s1/enrollments"_s), 2);
    }

    void theReadViewAddsOnceAndReportsIt()
    {
        FakeService& fake = m_env->service;
        fake.on("GET", u"/sequences/library/warm"_s,
                Reply::json({{"status", "success"},
                             {"data", {{"title", ""}, {"category", "real_estate"}}}}));
        fake.on("POST", u"/sequences/library/warm/import"_s,
                Reply::json({{"status", "success"}, {"data", Json::object()}})
                    .withDelay(std::chrono::milliseconds(100)));
        FollowUpPlanReadController c({.tag = u"warm"_s});
        settle(fake, c.load());
        QCOMPARE(c.title(), u"Follow-up plan"_s);
        QCOMPARE(c.categoryLabel(), u"Real Estate"_s);
        AsyncErrors::detach(c.add());
        QVERIFY(c.isAdding());
        settle(fake, c.add());
        QTRY_VERIFY(c.isAdded());
        QCOMPARE(fake.count("POST", u"/sequences/library/warm/import"_s), 1);

        const auto entry = FollowUpPlanLibraryEntry::fromJson(
            {{"tag", "warm"}, {"title", "Warm leads"}, {"category", "x"}, {"imported", true}});
        FollowUpPlanReadController already({.tag = u"warm"_s, .entry = entry});
        QVERIFY(already.isAdded());
        QCOMPARE(already.title(), u"Warm leads"_s);
    }

    void broadcastsPageOnAndStop()
    {
        FakeService& fake = m_env->service;
        fake.on("GET", u"/broadcast/activity"_s, [](const FakeService::RecordedRequest& r) {
            const int page = r.query.queryItemValue(u"page"_s).toInt();
            return Reply::json(sagaPage({u"p"_s + QString::number(page)}, 3));
        });
        BroadcastActivityController c({});
        settle(fake, c.load());
        for (int i = 0; i < 4; ++i) {
            c.loadMore();
            QTRY_COMPARE_WITH_TIMEOUT(fake.repliesUnderWay(), 0, 5000);
            QTRY_VERIFY(!c.isLoadingMore());
        }
        QStringList pages;
        for (const auto& r : fake.requestsTo("GET", u"/broadcast/activity"_s)) {
            pages.append(r.query.queryItemValue(u"page"_s) + u'/' +
                         r.query.queryItemValue(u"limit"_s));
        }
        QCOMPARE(pages, QStringList({u"1/20"_s, u"2/20"_s, u"3/20"_s}));
        QCOMPARE(sagaIds(c), QStringList({u"p1"_s, u"p2"_s, u"p3"_s}));
        QVERIFY(!c.hasMore());
    }

    void broadcastFiltersAndOverlaps()
    {
        FakeService& fake = m_env->service;
        fake.on("GET", u"/broadcast/activity"_s, [](const FakeService::RecordedRequest& r) {
            const QString status = r.query.queryItemValue(u"status"_s);
            const int page = r.query.queryItemValue(u"page"_s).toInt();
            Reply reply = Reply::json(
                sagaPage({(status.isEmpty() ? u"all"_s : status) + QString::number(page)}, 2));
            return page == 2 ? reply.withDelay(std::chrono::milliseconds(300)) : reply;
        });
        BroadcastActivityController c({});
        settle(fake, c.load());
        c.loadMore(); // page 2, slow
        QVERIFY(c.isLoadingMore());
        c.setFilter(u"FAILED"_s);
        QTRY_COMPARE_WITH_TIMEOUT(sagaIds(c), QStringList({u"FAILED1"_s}), 5000);
        // The dropped page 2 would have answered by now: nothing of it arrives.
        QTest::qWait(400);
        QCOMPARE(sagaIds(c), QStringList({u"FAILED1"_s}));
        const auto sent = fake.requestsTo("GET", u"/broadcast/activity"_s);
        QCOMPARE(sent.last().query.queryItemValue(u"status"_s), u"FAILED"_s);
        QCOMPARE(sent.last().query.queryItemValue(u"page"_s), u"1"_s);
        const qsizetype before = sent.size();
        c.setFilter(u"FAILED"_s); // the filter in force: nothing
        c.setFilter(u"ALL"_s);
        QTRY_COMPARE(fake.requestsTo("GET", u"/broadcast/activity"_s).size(), before + 1);
        QVERIFY(!fake.requestsTo("GET", u"/broadcast/activity"_s)
                     .last()
                     .query.hasQueryItem(u"status"_s));
    }

    void aReplyWithoutPaginationIsOnePage()
    {
        FakeService& fake = m_env->service;
        fake.on("GET", u"/broadcast/activity"_s, Reply::json(sagaPage({u"a"_s}, std::nullopt)));
        BroadcastActivityController c({});
        settle(fake, c.load());
        QVERIFY(!c.hasMore());
        c.loadMore();
        QCOMPARE(fake.count("GET", u"/broadcast/activity"_s), 1);
        fake.on("GET", u"/broadcast/activity"_s, Reply::json({{"status", "nope"}}));
        settle(fake, c.load(true));
        QCOMPARE(c.error(), std::optional<QString>(u"Failed to load broadcasts"_s));
    }

    void sagaLinksPostsAndSnapshot()
    {
        FakeService& fake = m_env->service;
        const Json saga = Json::parse(
            "{\"conversationTitle\": \"Rally\", \"status\": \"in_progress\", "
            "\"conversationId\": \"c-9\", \"createdAt\": \"2025-03-05T14:07:00Z\", "
            "\"posts\": [{\"platform\": \"twitter\"}, 7, \"x\", "
            "{\"content\": {\"media\": [{\"url\": \"\"}], \"mediaUrl\": \"https://cdn/x.png\"}}, "
            "{\"content\": {\"mediaUrl\": \"https://cdn/y.png\", \"media\": []}}]}");
        fake.on("GET", u"/broadcast/saga/s%2F1"_s,
                Reply::json({{"success", true}, {"data", saga}}));
        QList<QUrl> opened;
        BroadcastSagaController fromList(
            {.sagaId = u"s/1"_s, .openExternal = [&opened](const QUrl& u) { opened.append(u); }});
        settle(fake, fromList.load());
        QCOMPARE(fromList.conversationLocation(),
                 std::optional<QString>(u"/conversation/c-9?from=broadcast"_s));
        QCOMPARE(fromList.createdText(), u"5/3/2025 14:07"_s);
        const QList<BroadcastPost> posts = fromList.posts();
        QCOMPARE(posts.size(), 3);
        QCOMPARE(posts.at(2).number, 3);
        QCOMPARE(posts.at(0).action, u"POST"_s);
        // An entry with an empty address shows nothing and still wins over "mediaUrl".
        QVERIFY(posts.at(1).media.isEmpty());
        QCOMPARE(posts.at(2).media.size(), 1);
        for (const char* url :
             {"javascript:alert(1)", "file:///etc/passwd", "https://x.example/p/1"}) {
            fromList.openLivePost(QString::fromLatin1(url));
        }
        QCOMPARE(opened, QList<QUrl>({QUrl(u"https://x.example/p/1"_s)}));
        QCOMPARE(QString::fromStdString(fromList.serialize()->dump()),
                 u"{\"id\":\"s/1\",\"status\":\"in_progress\"}"_s);

        BroadcastSagaController fromNotice({.sagaId = u"s/1"_s, .conversationId = QString()});
        settle(fake, fromNotice.load());
        QVERIFY(!fromNotice.conversationLocation());
    }

    void projectMembersFailureIsShownAndRetried()
    {
        FakeService& fake = m_env->service;
        fake.on("GET", u"/projects/p1"_s,
                Reply::json(
                    {{"data", {{"id", "p1"}, {"name", "Launch"}, {"targetDate", "2025-08-31"}}}}));
        fake.on("GET", u"/projects/p1/members"_s,
                QList<Reply>{Reply::json(Json::object(), 500),
                             Reply::json({{"data", Json::array({{{"memberKind", "note"}}})}})});
        fake.on("GET", u"/projects/p1/context"_s,
                Reply::json({{"data", {{"files", Json::array()}}}}));
        ProjectDetailController c({.id = u"p1"_s});
        c.load();
        QTRY_VERIFY(!c.areMembersLoading() && !c.isProjectLoading() && !c.isContextLoading());
        QVERIFY(c.membersFailed());
        QCOMPARE(c.title(), u"Launch"_s);
        QCOMPARE(ProjectsController::metaLine(*c.project()), u"Due 31 Aug 2025"_s);
        c.retryMembers();
        QTRY_VERIFY(!c.areMembersLoading());
        QVERIFY(!c.membersFailed());
        QCOMPARE(c.members().size(), 1);
    }

    void closingMidRequestCancels_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("check-ins") << u"routines"_s;
        QTest::newRow("broadcasts") << u"broadcasts"_s;
        QTest::newRow("saga") << u"saga"_s;
    }
    void closingMidRequestCancels()
    {
        QFETCH(QString, screen);
        FakeService& fake = m_env->service;
        if (screen == u"routines"_s) {
            ControllerCloseCheck::closesMidRequest<RoutinesController>(
                fake, "GET", u"/routines"_s,
                std::make_unique<RoutinesController>(RoutinesController::Inputs{}),
                [](RoutinesController& c) { AsyncErrors::detach(c.load()); });
        } else if (screen == u"broadcasts"_s) {
            ControllerCloseCheck::closesMidRequest<BroadcastActivityController>(
                fake, "GET", u"/broadcast/activity"_s,
                std::make_unique<BroadcastActivityController>(
                    BroadcastActivityController::Inputs{}),
                [](BroadcastActivityController& c) { AsyncErrors::detach(c.load()); });
        } else {
            ControllerCloseCheck::closesMidRequest<BroadcastSagaController>(
                fake, "GET", u"/broadcast/saga/s1"_s,
                std::make_unique<BroadcastSagaController>(
                    BroadcastSagaController::Inputs{.sagaId = u"s1"_s}),
                [](BroadcastSagaController& c) { AsyncErrors::detach(c.load()); });
        }
    }

private:
    std::unique_ptr<AuthEnv> m_env;
};

KELD_TEST(TestScheduledControllers);
#include "tst_scheduled_controllers.moc"
