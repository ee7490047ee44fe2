#include "support/await_task.h"
#include "support/test_clock.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "clock_lease_timers.h"
#include "controller_close_check.h"
#include "services/tst_dio_client_support.h"

#include "services/net/dio_client.h"
#include "state/reports/audit_controllers.h"
#include "state/reports/digest_controllers.h"
#include "state/reports/reports_controllers.h"
#include "utils/async_errors.h"

#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>

using nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace ReportsControllersTest {

ReportsIndexController::Services indexServices()
{
    return {ReportsService(), std::make_shared<MentionsDossierService>(DioClient::instance())};
}

AuditController::Services auditServices(std::optional<QString> user = u"me"_qs)
{
    return {AuditService(DioClient::instance()), CompetitorService(DioClient::instance()),
            [user] { return user; }};
}

ordered_json competitors()
{
    // One person with two accounts, one with one.
    return {{"status", "success"},
            {"data",
             {{"items",
               {{{"competitorUserId", "p1"},
                 {"name", "Ana"},
                 {"accounts",
                  {{{"id", "a1"}, {"platform", "x"}, {"platformHandle", "@ana"}},
                   {{"id", "a2"}, {"platform", "instagram"}, {"platformHandle", "ana"}}}}},
                {{"competitorUserId", "p2"},
                 {"name", "Bo"},
                 {"accounts", {{{"id", "b1"}, {"platform", "x"}, {"platformHandle", "@bo"}}}}}}}}}};
}

ordered_json auditReport(const char* status, bool analysis = true)
{
    ordered_json report = {{"id", "r1"},
                           {"status", status},
                           {"startDate", "2026-01-05T00:00:00Z"},
                           {"endDate", "2026-02-04T00:00:00Z"},
                           {"auditedUserIds", {"me", "p1", "p2"}},
                           {"auditedUsers", {{"p2", "Bo"}}},
                           {"userCount", 3}};
    if (analysis) {
        report["aiAnalysis"] = {{"executiveBriefing", "Fine."}};
    }
    return {{"status", "success"}, {"data", report}};
}

ordered_json digestPage(int page, int totalPages, const char* firstId)
{
    ordered_json digests = ordered_json::array();
    digests.push_back({{"id", firstId}, {"createdAt", "2026-03-04T08:00:00Z"}});
    return {{"success", true},
            {"data",
             {{"digests", digests}, {"pagination", {{"page", page}, {"totalPages", totalPages}}}}}};
}

// A player that does what it is told and counts how often it was made.
class ScriptedPlayer final : public MediaPreviewPlayer {
public:
    explicit ScriptedPlayer(QString source)
        : source(std::move(source))
    {
    }
    [[nodiscard]] bool isReady() const override { return true; }
    [[nodiscard]] bool isPlaying() const override { return playing; }
    [[nodiscard]] qint64 positionMs() const override { return position; }
    [[nodiscard]] qint64 durationMs() const override { return duration; }
    void play() override
    {
        playing = true;
        Q_EMIT stateChanged();
    }
    void pause() override
    {
        playing = false;
        Q_EMIT stateChanged();
    }
    void seek(qint64 ms) override { position = ms; }
    void setSpeed(double) override {}
    void setVolume(double) override {}
    void setClip(qint64, qint64) override {}

    QString source;
    bool playing = false;
    qint64 position = 0;
    qint64 duration = 0;
};

struct PlayerLog {
    QStringList sources;
    QPointer<ScriptedPlayer> last;
};

DigestController::PlayerFactory players(const std::shared_ptr<PlayerLog>& log)
{
    return [log](const QString& url) -> std::unique_ptr<MediaPreviewPlayer> {
        log->sources.append(url);
        auto player = std::make_unique<ScriptedPlayer>(url);
        log->last = player.get();
        return player;
    };
}

struct Toasts {
    QList<QStringList> seen;
    template <typename C> void follow(C& controller)
    {
        QObject::connect(&controller, &C::toast,
                         [this](bool success, const QString& title, const QString& message) {
                             seen.append({success ? u"ok"_qs : u"error"_qs, title, message});
                         });
    }
};

} // namespace ReportsControllersTest

// The controllers of the reports, audit and digest screens against the fake service: what each
// phase shows, the single flights, the polled audit report and the digest history's paging.
class TestReportsControllers final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
    }
    void cleanup() { m_fixture.tearDown(); }

    void indexPhases_data()
    {
        using Phase = ReportsIndexController::Phase;
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<FakeService::Reply>("reply");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("capability");
        const ordered_json index = {{"data",
                                     {{"subjects", {{{"subjectId", "s1"}, {"subjectName", "Ada"}}}},
                                      {"goals", ordered_json::array()}}}};
        QTest::newRow("subjects") << int(ReportRules::Kind::subjects) << u"/reports"_qs
                                  << FakeService::Reply::json(index) << int(Phase::content)
                                  << QString();
        QTest::newRow("goals empty")
            << int(ReportRules::Kind::goals) << u"/reports"_qs << FakeService::Reply::json(index)
            << int(Phase::empty) << QString();
        QTest::newRow("500") << int(ReportRules::Kind::subjects) << u"/reports"_qs
                             << FakeService::Reply::json({{"message", "down"}}, 500)
                             << int(Phase::error) << QString();
        QTest::newRow("malformed")
            << int(ReportRules::Kind::goals) << u"/reports"_qs
            << FakeService::Reply::bytes("{not json", 200, "application/json") << int(Phase::error)
            << QString();
        QTest::newRow("dossiers") << int(ReportRules::Kind::mentions) << u"/reports/special"_qs
                                  << FakeService::Reply::json(
                                         {{"rows", {{{"id", "d1"}, {"title", "Dossier"}}}}})
                                  << int(Phase::content) << u"mentions_dossier"_qs;
        QTest::newRow("audits none")
            << int(ReportRules::Kind::socialMedia) << u"/reports/special"_qs
            << FakeService::Reply::json({{"rows", ordered_json::array()}}) << int(Phase::empty)
            << u"sm_audit"_qs;
    }
    void indexPhases()
    {
        QFETCH(int, kind);
        QFETCH(QString, path);
        QFETCH(FakeService::Reply, reply);
        QFETCH(int, phase);
        QFETCH(QString, capability);
        FakeService& fake = m_fixture.fake();
        fake.on("GET", path, reply);
        ReportsIndexController controller(ReportRules::Kind(kind),
                                          ReportsControllersTest::indexServices());
        QCOMPARE(controller.phase(), ReportsIndexController::Phase::loading);
        TestAwait::awaitTask(controller.load());
        QCOMPARE(int(controller.phase()), phase);
        QCOMPARE(fake.count("GET", path), 1);
        QCOMPARE(fake.requestsTo("GET", path).first().query.queryItemValue(u"capability"_qs),
                 capability);
        // A retry after a failure starts from loading again and shows nothing of before.
        fake.on("GET", path, FakeService::Reply::json({{"m", 1}}, 500));
        TestAwait::awaitTask(controller.load());
        QCOMPARE(controller.phase(), ReportsIndexController::Phase::error);
    }

    // "Compile mine now": one POST however often it is asked meanwhile, the toast, then the
    // reload of the dossiers; the compiling flag holds through that reload.
    void compileSelfDossier()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/reports/special"_qs,
                FakeService::Reply::json({{"rows", ordered_json::array()}}));
        fake.on("POST", u"/dossier/mentions/self"_qs,
                FakeService::Reply::json({{"status", "success"}}).withDelay(50ms));
        ReportsIndexController controller(ReportRules::Kind::mentions,
                                          ReportsControllersTest::indexServices());
        ReportsControllersTest::Toasts toasts;
        toasts.follow(controller);
        TestAwait::awaitTask(controller.load());
        auto first = controller.compileSelfDossier(u"7d"_qs);
        QVERIFY(controller.isCompiling());
        TestAwait::awaitTask(controller.compileSelfDossier(u"30d"_qs));
        TestAwait::awaitTask(std::move(first));
        QVERIFY(!controller.isCompiling());
        const auto posts = fake.requestsTo("POST", u"/dossier/mentions/self"_qs);
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().json().dump(), ordered_json({{"period", "7d"}}).dump());
        QCOMPARE(toasts.seen, (QList<QStringList>{{u"ok"_qs, u"On it"_qs, u"I'm on it."_qs}}));
        QCOMPARE(fake.count("GET", u"/reports/special"_qs), 2);

        fake.on("POST", u"/dossier/mentions/self"_qs,
                FakeService::Reply::json({{"status", "error"}, {"message", "Quota used up"}}));
        TestAwait::awaitTask(controller.compileSelfDossier(u"1d"_qs));
        QCOMPARE(toasts.seen.last(), (QStringList{u"error"_qs, u"I couldn't start your dossier"_qs,
                                                  u"Quota used up"_qs}));
        QCOMPARE(fake.count("GET", u"/reports/special"_qs), 2);
        QVERIFY(!controller.isCompiling());
    }

    void detailRead_data()
    {
        QTest::addColumn<FakeService::Reply>("reply");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("report") << FakeService::Reply::json(
                                       {{"id", "r1"}, {"title", "Weekly"}, {"period", "weekly"}})
                                << true;
        QTest::newRow("wrapped") << FakeService::Reply::json({{"data", {{"id", "r1"}}}}) << true;
        QTest::newRow("another shape")
            << FakeService::Reply::json(ordered_json::array({1, 2})) << false;
        QTest::newRow("404") << FakeService::Reply::json({{"message", "gone"}}, 404) << false;
    }
    void detailRead()
    {
        QFETCH(FakeService::Reply, reply);
        QFETCH(bool, loaded);
        m_fixture.fake().on("GET", u"/reports/r1"_qs, reply);
        ReportDetailController controller(ReportsService(), u"r1"_qs);
        QCOMPARE(controller.title(), u"Report"_qs);
        TestAwait::awaitTask(controller.load());
        QCOMPARE(controller.phase(), loaded ? ReportDetailController::Phase::content
                                            : ReportDetailController::Phase::error);
        QCOMPARE(controller.report().has_value(), loaded);
    }

    void auditTriggerBody_data()
    {
        QTest::addColumn<bool>("withCompetitors");
        QTest::addColumn<bool>("include");
        QTest::addColumn<QByteArray>("keys");
        QTest::newRow("fresh page") << true << true
                                    << QByteArray("userIds startDate endDate includeCompetitors "
                                                  "competitorUserIds");
        QTest::newRow("include off")
            << true << false << QByteArray("userIds startDate endDate includeCompetitors");
        QTest::newRow("no competitors")
            << false << true << QByteArray("userIds startDate endDate includeCompetitors");
    }
    void auditTriggerBody()
    {
        QFETCH(bool, withCompetitors);
        QFETCH(bool, include);
        QFETCH(QByteArray, keys);
        TestClock clock(QDateTime(QDate(2026, 3, 20), QTime(9, 30)).toMSecsSinceEpoch() * 1000);
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/sm-audit/reports"_qs,
                FakeService::Reply::json({{"status", "success"}, {"data", ordered_json::array()}}));
        fake.on("GET", u"/competitors"_qs,
                FakeService::Reply::json(withCompetitors ? ReportsControllersTest::competitors()
                                                         : ordered_json{{"status", "success"}}));
        fake.on("POST", u"/sm-audit"_qs, FakeService::Reply::json({{"status", "success"}}));
        AuditController controller(ReportsControllersTest::auditServices());
        ReportsControllersTest::Toasts toasts;
        toasts.follow(controller);
        TestAwait::awaitTask(controller.load());
        if (!include) {
            controller.toggleIncludeCompetitors();
        }
        TestAwait::awaitTask(controller.trigger());
        const auto posts = fake.requestsTo("POST", u"/sm-audit"_qs);
        QCOMPARE(posts.size(), 1);
        const ordered_json body = posts.first().json();
        QStringList sent;
        for (const auto& [key, value] : body.items()) {
            sent.append(QString::fromStdString(key));
        }
        QCOMPARE(sent.join(u' ').toUtf8(), keys);
        QCOMPARE(body["userIds"].dump(), ordered_json({"me"}).dump());
        QCOMPARE(body["startDate"].dump(), std::string(R"("2026-02-18")"));
        QCOMPARE(body["endDate"].dump(), std::string(R"("2026-03-20")"));
        QCOMPARE(body["includeCompetitors"].get<bool>(), include);
        if (body.contains("competitorUserIds")) {
            QCOMPARE(body["competitorUserIds"].dump(), ordered_json({"p1", "p2"}).dump());
        }
        QCOMPARE(toasts.seen.first(), (QStringList{u"ok"_qs, u"Audit started"_qs,
                                                   u"You'll be notified when it's ready."_qs}));
        QCOMPARE(fake.count("GET", u"/sm-audit/reports"_qs), 2);
    }

    // A person with two accounts: two rows, toggled together; "Select all" stays since the ids
    // are fewer than the rows. A refused start toasts the service's message.
    void auditSelectionAndRefusal()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/sm-audit/reports"_qs,
                FakeService::Reply::json({{"status", "success"}, {"data", ordered_json::array()}}));
        fake.on("GET", u"/competitors"_qs,
                FakeService::Reply::json(ReportsControllersTest::competitors()));
        fake.on("POST", u"/sm-audit"_qs,
                FakeService::Reply::json({{"message", "Audit quota reached"}}, 500));
        AuditController controller(ReportsControllersTest::auditServices());
        ReportsControllersTest::Toasts toasts;
        toasts.follow(controller);
        TestAwait::awaitTask(controller.load());
        QCOMPARE(controller.competitors().size(), 3);
        QCOMPARE(controller.selectedIds(), (QStringList{u"p1"_qs, u"p2"_qs}));
        QVERIFY(!controller.allSelected());
        controller.toggleCompetitor(u"p1"_qs);
        QCOMPARE(controller.selectedIds(), QStringList{u"p2"_qs});
        controller.toggleCompetitor(u"p1"_qs);
        QCOMPARE(controller.selectedIds(), (QStringList{u"p2"_qs, u"p1"_qs}));
        TestAwait::awaitTask(controller.trigger());
        QCOMPARE(toasts.seen.last(),
                 (QStringList{u"error"_qs, u"Audit quota reached"_qs, QString()}));
        QCOMPARE(fake.count("GET", u"/sm-audit/reports"_qs), 1);

        AuditController nobody(ReportsControllersTest::auditServices(std::nullopt));
        TestAwait::awaitTask(nobody.load());
        TestAwait::awaitTask(nobody.trigger());
        QCOMPARE(fake.count("POST", u"/sm-audit"_qs), 1);
    }

    // The custom pickers are bounded: start within 365 days back and not after the end.
    void auditCustomRange()
    {
        TestClock clock(QDateTime(QDate(2026, 3, 20), QTime(9, 30)).toMSecsSinceEpoch() * 1000);
        AuditController controller(ReportsControllersTest::auditServices());
        controller.chooseCustom();
        QCOMPARE(controller.preset(), u"custom"_qs);
        QCOMPARE(controller.rangeStart().date(), QDate(2026, 2, 18));
        QCOMPARE(controller.startBounds(), std::pair(QDate(2025, 3, 20), QDate(2026, 3, 20)));
        controller.setCustomStart(QDate(2024, 1, 1));
        QCOMPARE(controller.rangeStart().date(), QDate(2026, 2, 18));
        controller.setCustomStart(QDate(2026, 3, 1));
        QCOMPARE(controller.rangeStart(), QDate(2026, 3, 1).startOfDay());
        QCOMPARE(controller.endBounds(), std::pair(QDate(2026, 3, 1), QDate(2026, 3, 20)));
        controller.selectPreset(u"7d"_qs);
        QVERIFY(!controller.isCustomShown());
        QCOMPARE(controller.rangeStart().date(), QDate(2026, 3, 13));
    }

    // PENDING, PENDING, COMPLETED, each fetch 10 s after the end of the one before; then the
    // tabs. Closing while polling sends nothing more.
    void auditReportPolls()
    {
        TestClock clock;
        auto timers = std::make_shared<ClockLeaseTimers>();
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/sm-audit/reports/r1"_qs,
                QList<FakeService::Reply>{
                    FakeService::Reply::json(ReportsControllersTest::auditReport("PENDING")),
                    FakeService::Reply::json(ReportsControllersTest::auditReport("PENDING")),
                    FakeService::Reply::json(ReportsControllersTest::auditReport("COMPLETED"))});
        auto controller = std::make_unique<AuditReportController>(
            AuditReportController::Services{AuditService(DioClient::instance()), timers, {}},
            u"r1"_qs);
        TestAwait::awaitTask(controller->fetch());
        QVERIFY(controller->report()->isProcessing());
        QVERIFY(controller->isPolling());
        timers->advance(clock, 9999ms);
        QCOMPARE(fake.count("GET", u"/sm-audit/reports/r1"_qs), 1);
        timers->advance(clock, 1ms);
        QTRY_COMPARE(fake.count("GET", u"/sm-audit/reports/r1"_qs), 2);
        QTRY_VERIFY(controller->isPolling());
        timers->advance(clock, 10000ms);
        QTRY_COMPARE(controller->report()->status(), u"COMPLETED"_qs);
        QVERIFY(!controller->isPolling());
        QCOMPARE(controller->tabs(),
                 (QStringList{u"Overview"_qs, u"You"_qs, u"Competitor 1"_qs, u"Bo"_qs}));
        timers->advance(clock, 60000ms);
        QCOMPARE(fake.count("GET", u"/sm-audit/reports/r1"_qs), 3);

        fake.on("GET", u"/sm-audit/reports/r2"_qs,
                FakeService::Reply::json(ReportsControllersTest::auditReport("PROCESSING")));
        auto closing = std::make_unique<AuditReportController>(
            AuditReportController::Services{AuditService(DioClient::instance()), timers, {}},
            u"r2"_qs);
        TestAwait::awaitTask(closing->fetch());
        QCOMPARE(timers->running(), 1);
        closing.reset();
        QCOMPARE(timers->running(), 0);
        timers->advance(clock, 60000ms);
        QCOMPARE(fake.count("GET", u"/sm-audit/reports/r2"_qs), 1);
    }

    // No link toasts "PDF not available"; only a web link reaches the browser.
    void auditPdf_data()
    {
        QTest::addColumn<FakeService::Reply>("reply");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<bool>("toast");
        QTest::newRow("web") << FakeService::Reply::json(
                                    {{"status", "success"},
                                     {"data", {{"signedUrl", "https://files.example/a.pdf"}}}})
                             << u"https://files.example/a.pdf"_qs << false;
        QTest::newRow("file") << FakeService::Reply::json(
                                     {{"status", "success"},
                                      {"data", {{"signedUrl", "file:///etc/passwd"}}}})
                              << QString() << false;
        QTest::newRow("none") << FakeService::Reply::json(
                                     {{"status", "success"}, {"data", ordered_json::object()}})
                              << QString() << true;
    }
    void auditPdf()
    {
        QFETCH(FakeService::Reply, reply);
        QFETCH(QString, opened);
        QFETCH(bool, toast);
        m_fixture.fake().on("GET", u"/sm-audit/reports/r1/pdf"_qs, reply);
        auto seen = std::make_shared<QStringList>();
        AuditReportController controller({AuditService(DioClient::instance()),
                                          std::make_shared<ClockLeaseTimers>(),
                                          [seen](const QUrl& url) {
                                              seen->append(url.toString());
                                              return true;
                                          }},
                                         u"r1"_qs);
        ReportsControllersTest::Toasts toasts;
        toasts.follow(controller);
        TestAwait::awaitTask(controller.downloadPdf());
        QCOMPARE(seen->value(0), opened);
        QCOMPARE(toasts.seen.size(), toast ? 1 : 0);
        if (toast) {
            QCOMPARE(toasts.seen.first().at(1), u"PDF not available"_qs);
        }
    }

    // Page 2 of 2 ends the paging; a second ask while a page is on its way sends nothing; a
    // page that answers after a refresh is never appended.
    void digestPaging()
    {
        using ReportsControllersTest::digestPage;
        FakeService& fake = m_fixture.fake();
        fake.onWhen(
            "GET", u"/digest/history"_qs,
            [](const FakeService::RecordedRequest& r) {
                return r.query.queryItemValue(u"page"_qs) == u"1"_qs;
            },
            [](const FakeService::RecordedRequest&) {
                return FakeService::Reply::json(digestPage(1, 2, "d1"));
            });
        fake.onWhen(
            "GET", u"/digest/history"_qs,
            [](const FakeService::RecordedRequest& r) {
                return r.query.queryItemValue(u"page"_qs) == u"2"_qs;
            },
            [](const FakeService::RecordedRequest&) {
                return FakeService::Reply::json(digestPage(2, 2, "d2")).withDelay(100ms);
            });
        DigestsHistoryController controller{DigestRepository()};
        TestAwait::awaitTask(controller.load());
        QCOMPARE(controller.digests().size(), 1);
        QVERIFY(controller.hasMore());
        auto more = controller.loadMore();
        QVERIFY(controller.isLoadingMore());
        TestAwait::awaitTask(controller.loadMore());
        TestAwait::awaitTask(std::move(more));
        QCOMPARE(fake.count("GET", u"/digest/history"_qs), 2);
        QCOMPARE(controller.digests().size(), 2);
        QVERIFY(!controller.hasMore());
        QCOMPARE(controller.lastPage(), qint64(2));
        TestAwait::awaitTask(controller.loadMore());
        QCOMPARE(fake.count("GET", u"/digest/history"_qs), 2);

        TestAwait::awaitTask(controller.load());
        QVERIFY(controller.hasMore());
        auto late = controller.loadMore();
        TestAwait::awaitTask(controller.load());
        TestAwait::awaitTask(std::move(late));
        QTest::qWait(200);
        QCOMPARE(controller.digests().size(), 1);
        QCOMPARE(controller.lastPage(), qint64(1));
    }

    // The first play asks for the audio once despite a second press, sets the source once and
    // plays; an empty address toasts and the card offers to generate again.
    void digestPlay()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/digest/g1"_qs,
                FakeService::Reply::json({{"id", "g1"}, {"digestType", "EVENING"}}));
        fake.on("POST", u"/digest/g1/audio"_qs,
                FakeService::Reply::json(
                    {{"success", true}, {"data", {{"audioUrl", "https://cdn.example/g1.mp3"}}}})
                    .withDelay(50ms));
        auto log = std::make_shared<ReportsControllersTest::PlayerLog>();
        DigestController controller(DigestRepository(), u"g1"_qs,
                                    ReportsControllersTest::players(log));
        TestAwait::awaitTask(controller.load());
        QCOMPARE(controller.title(), u"Evening Brief"_qs);
        QCOMPARE(controller.playerTitle(), u"Tap to generate audio"_qs);
        auto first = controller.togglePlayPause();
        QVERIFY(controller.isGenerating());
        QCOMPARE(controller.playerTitle(), u"Preparing audio..."_qs);
        TestAwait::awaitTask(controller.togglePlayPause());
        TestAwait::awaitTask(std::move(first));
        QCOMPARE(fake.count("POST", u"/digest/g1/audio"_qs), 1);
        QCOMPARE(log->sources, QStringList{u"https://cdn.example/g1.mp3"_qs});
        QVERIFY(controller.isPlaying());
        TestAwait::awaitTask(controller.togglePlayPause());
        QVERIFY(!controller.isPlaying());
        TestAwait::awaitTask(controller.togglePlayPause());
        QVERIFY(controller.isPlaying());
        QCOMPARE(log->sources.size(), 1);
        log->last->duration = 75000;
        log->last->position = 9000;
        Q_EMIT log->last->stateChanged();
        QCOMPARE(controller.playerSubtitle(), u"0:09 / 1:15"_qs);
        log->last->position = 90000;
        Q_EMIT log->last->stateChanged();
        QCOMPARE(controller.sliderValue(), 1.0);
    }

    // A player that fails while it plays (no sound device, say) keeps reporting that it plays:
    // the card stops showing it playing, the failure is told, and each later press tells it
    // again without making a second player.
    void digestPlayerFails()
    {
        FakeService& fake = m_fixture.fake();
        fake.on(
            "GET", u"/digest/g1"_qs,
            FakeService::Reply::json({{"id", "g1"}, {"audioUrl", "https://cdn.example/g1.mp3"}}));
        auto log = std::make_shared<ReportsControllersTest::PlayerLog>();
        DigestController controller(DigestRepository(), u"g1"_qs,
                                    ReportsControllersTest::players(log));
        ReportsControllersTest::Toasts toasts;
        toasts.follow(controller);
        TestAwait::awaitTask(controller.load());
        TestAwait::awaitTask(controller.togglePlayPause());
        QVERIFY(controller.isPlaying());
        Q_EMIT log->last->failed(u"audio output initialization failed"_s);
        QVERIFY(!controller.isPlaying());
        QVERIFY(!controller.isBuffering());
        QCOMPARE(toasts.seen.size(), 1);
        QCOMPARE(toasts.seen.value(0).value(1), u"Failed to play audio"_qs);
        QCOMPARE(controller.playerTitle(), u"Listen to your brief"_qs);
        Q_EMIT log->last->stateChanged();
        QVERIFY(!controller.isPlaying());
        TestAwait::awaitTask(controller.togglePlayPause());
        QCOMPARE(toasts.seen.size(), 2);
        QCOMPARE(toasts.seen.value(1).value(1), u"Failed to play audio"_qs);
        QVERIFY(!controller.isPlaying());
        QCOMPARE(log->sources.size(), 1);
    }

    void digestAudioRefused_data()
    {
        QTest::addColumn<QByteArray>("audioUrl");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("title");
        QTest::newRow("empty") << QByteArray("") << u"Failed to generate audio"_qs
                               << u"Tap to generate audio"_qs;
        QTest::newRow("file") << QByteArray("file:///tmp/a.wav") << u"Failed to play audio"_qs
                              << u"Listen to your brief"_qs;
    }
    void digestAudioRefused()
    {
        QFETCH(QByteArray, audioUrl);
        QFETCH(QString, toast);
        QFETCH(QString, title);
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/digest/g1"_qs, FakeService::Reply::json({{"id", "g1"}}));
        fake.on("POST", u"/digest/g1/audio"_qs,
                FakeService::Reply::json(
                    {{"success", true}, {"data", {{"audioUrl", audioUrl.toStdString()}}}}));
        auto log = std::make_shared<ReportsControllersTest::PlayerLog>();
        DigestController controller(DigestRepository(), u"g1"_qs,
                                    ReportsControllersTest::players(log));
        ReportsControllersTest::Toasts toasts;
        toasts.follow(controller);
        TestAwait::awaitTask(controller.load());
        TestAwait::awaitTask(controller.togglePlayPause());
        QCOMPARE(toasts.seen.value(0).value(1), toast);
        QVERIFY(log->sources.isEmpty());
        QVERIFY(!controller.isGenerating());
        QCOMPARE(controller.playerTitle(), title);
    }

    void latestWithoutDigest()
    {
        m_fixture.fake().on("GET", u"/digest/latest"_qs,
                            FakeService::Reply::json({{"success", true}, {"data", nullptr}}));
        DigestController controller(DigestRepository(), std::nullopt, {});
        TestAwait::awaitTask(controller.load());
        QVERIFY(!controller.digest());
        QCOMPARE(controller.title(), u"Digest"_qs);
        TestAwait::awaitTask(controller.togglePlayPause());
        QCOMPARE(m_fixture.fake().requests().size(), 1);
    }

    // A page closed mid-request: its controller aborts the request and announces nothing.
    void closesMidRequest_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("index") << 0;
        QTest::newRow("report") << 1;
        QTest::newRow("audit") << 2;
        QTest::newRow("audit report") << 3;
        QTest::newRow("history") << 4;
        QTest::newRow("digest") << 5;
    }
    void closesMidRequest()
    {
        QFETCH(int, which);
        FakeService& fake = m_fixture.fake();
        using ControllerCloseCheck::closesMidRequest;
        switch (which) {
        case 0:
            closesMidRequest<ReportsIndexController>(
                fake, "GET", u"/reports"_qs,
                std::make_unique<ReportsIndexController>(ReportRules::Kind::subjects,
                                                         ReportsControllersTest::indexServices()),
                [](ReportsIndexController& c) { AsyncErrors::detach(c.load()); });
            break;
        case 1:
            closesMidRequest<ReportDetailController>(
                fake, "GET", u"/reports/r1"_qs,
                std::make_unique<ReportDetailController>(ReportsService(), u"r1"_qs),
                [](ReportDetailController& c) { AsyncErrors::detach(c.load()); });
            break;
        case 2:
            // Both lists are read at once; both requests close.
            closesMidRequest<AuditController>(
                fake, "GET", u"/sm-audit/reports"_qs,
                std::make_unique<AuditController>(ReportsControllersTest::auditServices()),
                [](AuditController& c) { AsyncErrors::detach(c.load()); }, {u"/competitors"_qs});
            break;
        case 3:
            closesMidRequest<AuditReportController>(
                fake, "GET", u"/sm-audit/reports/r1"_qs,
                std::make_unique<AuditReportController>(
                    AuditReportController::Services{AuditService(DioClient::instance()),
                                                    std::make_shared<ClockLeaseTimers>(),
                                                    {}},
                    u"r1"_qs),
                [](AuditReportController& c) { AsyncErrors::detach(c.fetch()); });
            break;
        case 4:
            closesMidRequest<DigestsHistoryController>(
                fake, "GET", u"/digest/history"_qs,
                std::make_unique<DigestsHistoryController>(DigestRepository()),
                [](DigestsHistoryController& c) { AsyncErrors::detach(c.load()); });
            break;
        case 5:
            closesMidRequest<DigestController>(
                fake, "GET", u"/digest/latest"_qs,
                std::make_unique<DigestController>(DigestRepository(), std::nullopt,
                                                   DigestController::PlayerFactory()),
                [](DigestController& c) { AsyncErrors::detach(c.load()); });
            break;
        default:
            QFAIL("no such controller");
        }
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestReportsControllers);
#include "tst_reports_controllers.moc"
