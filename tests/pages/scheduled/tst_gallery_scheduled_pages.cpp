#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"

#include "services/tst_dio_client_support.h"

#include "pages/scheduled/broadcast_pages.h"
#include "pages/scheduled/scheduled_detail_pages.h"
#include "pages/scheduled/scheduled_library_pages.h"
#include "pages/scheduled/scheduled_list_pages.h"
#include "state/scheduled/broadcast_controllers.h"
#include "state/scheduled/detail_controllers.h"
#include "state/scheduled/library_controllers.h"
#include "state/scheduled/scheduled_list_controllers.h"
#include "theme/ui/page_states.h"

#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using Reply = FakeService::Reply;
using Json = nlohmann::ordered_json;

namespace ScheduledGallery {

// 2026-12-20T09:00:00Z.
constexpr qint64 kNowMicros = 1797757200LL * 1000000;

struct Screen {
    QString name;
    QByteArray path;
    // The full reply of the screen's main load; the other routes it reads come from `extra`.
    Json full;
    Json empty;
    std::function<void(FakeService&)> extra;
    std::function<QWidget*()> build;
};

Json listOf(const Json& items)
{
    return Json{{"data", items}};
}

Json libraryOf(const Json& items)
{
    return Json{{"status", "success"}, {"data", {{"items", items}}}};
}

QList<Screen> screens()
{
    QList<Screen> all;
    all.append(
        {u"routines"_s,
         "/routines",
         listOf(Json::array(
             {{{"id", "r1"},
               {"name", "Morning numbers"},
               {"status", "SCHEDULED"},
               {"description", "Pull the overnight sales and flag anything odd."},
               {"cronExpression", "0 7 * * *"},
               {"lastFiredAt", "2026-12-20T07:00:00Z"}},
              {{"id", "r2"},
               {"name", "Weekly donor digest"},
               {"status", "PAUSED"},
               {"intervalMinutes", 10080},
               {"lastErrorMessage", "timeout"}},
              {{"id", "r3"}, {"name", "Quarter close checklist"}, {"status", "CANCELLED"}}})),
         listOf(Json::array()),
         {},
         [] {
             return new RoutinesPage(
                 {std::make_unique<RoutinesController>(RoutinesController::Inputs{}), {}});
         }});
    all.append({u"checkin_library"_s,
                "/routines/library",
                libraryOf(Json::array({{{"tag", "a"},
                                        {"title", "Daily sales pulse"},
                                        {"summary", "Yesterday's sales against the week before."},
                                        {"category", "retail"},
                                        {"cadenceLabel", "Every day at 7:00 AM"}},
                                       {{"tag", "b"},
                                        {"title", "New review watch"},
                                        {"summary", "Every new review within the hour."},
                                        {"category", "customer-care"},
                                        {"cadenceLabel", "Every hour"},
                                        {"imported", true}}})),
                libraryOf(Json::array()),
                {},
                [] {
                    return new CheckinLibraryPage({std::make_unique<CheckinLibraryController>(
                        CheckinLibraryController::Inputs{})});
                }});
    const Json steps = Json::array({{{"order", 0},
                                     {"offsetMinutes", 0},
                                     {"brief", "Ask whether "
                                               "the quote "
                                               "still works."}},
                                    {{"order", 1}, {"offsetMinutes", 4320}},
                                    {{"order", 2}, {"offsetMinutes", 10080}}});
    all.append({u"plans"_s,
                "/sequences",
                listOf(Json::array({{{"id", "s1"},
                                     {"name", "Prospect nudges"},
                                     {"status", "ACTIVE"},
                                     {"description", "Three gentle follow-ups for quiet quotes."},
                                     {"steps", steps},
                                     {"_count", {{"enrollments", 2}}}},
                                    {{"id", "s2"},
                                     {"name", "Event RSVPs"},
                                     {"status", "ARCHIVED"},
                                     {"steps", Json::array()}}})),
                listOf(Json::array()),
                {},
                [] {
                    return new FollowUpPlansPage({std::make_unique<FollowUpPlansController>(
                                                      FollowUpPlansController::Inputs{}),
                                                  {},
                                                  {}});
                }});
    all.append(
        {u"plan_detail"_s, "/sequences/s1/enrollments",
         listOf(Json::array({{{"id", "e1"},
                              {"status", "ACTIVE"},
                              {"currentStep", 1},
                              {"stage", "Quote sent"},
                              {"contact", {{"name", "Priya Shah"}, {"email", "priya@example.com"}}},
                              {"nextFireAt", "2026-12-20T15:00:00Z"},
                              {"lastTouchAt", "2026-12-18T09:00:00Z"}},
                             {{"id", "e2"},
                              {"status", "WAITING"},
                              {"currentStep", 2},
                              {"contact", {{"email", "lee@example.com"}}}}})),
         listOf(Json::array()),
         [steps](FakeService& fake) {
             fake.on("GET", u"/sequences/s1"_s,
                     Reply::json({{"data",
                                   {{"id", "s1"},
                                    {"name", "Prospect nudges"},
                                    {"description", "Three gentle follow-ups."},
                                    {"steps", steps}}}}));
         },
         [] {
             return new FollowUpPlanDetailPage({std::make_unique<FollowUpPlanDetailController>(
                 FollowUpPlanDetailController::Inputs{.id = u"s1"_s})});
         }});
    all.append({u"plan_library"_s,
                "/sequences/library",
                libraryOf(Json::array({{{"tag", "warm"},
                                        {"title", "Warm leads"},
                                        {"summary", "Day 0, 3 and 7 until they reply."},
                                        {"category", "real_estate"},
                                        {"stepCount", 3}}})),
                libraryOf(Json::array()),
                {},
                [] {
                    return new FollowUpPlanLibraryPage(
                        {std::make_unique<FollowUpPlanLibraryController>(
                             FollowUpPlanLibraryController::Inputs{}),
                         {}});
                }});
    all.append({u"plan_read"_s,
                "/sequences/library/warm",
                Json{{"status", "success"},
                     {"data",
                      {{"title", "Warm leads"},
                       {"summary", "Day 0, 3 and 7 until they reply."},
                       {"category", "real_estate-LEADS"},
                       {"steps", steps}}}},
                Json{{"status", "success"}, {"data", {{"title", "Warm leads"}}}},
                {},
                [] {
                    return new FollowUpPlanLibraryReadPage(
                        {std::make_unique<FollowUpPlanReadController>(
                            FollowUpPlanReadController::Inputs{.tag = u"warm"_s})});
                }});
    all.append(
        {u"projects"_s,
         "/projects",
         listOf(Json::array({{{"id", "p1"},
                              {"name", "Product page redesign"},
                              {"status", "active"},
                              {"brief", "New photos, shorter copy, clearer prices."},
                              {"targetDate", "2026-08-31"},
                              {"memberCounts", {{"note", 2}, {"task", 1}}},
                              {"hasManuscript", true},
                              {"manuscriptFileUploadId", "f1"}},
                             {{"id", "p2"},
                              {"name", "Spring market stall"},
                              {"status", "done"},
                              {"targetDate", "end of Q3"}}})),
         listOf(Json::array()),
         {},
         [] {
             return new ProjectsPage(
                 {std::make_unique<ProjectsController>(ProjectsController::Inputs{}), {}, {}});
         }});
    all.append(
        {u"project_detail"_s, "/projects/p1/members",
         listOf(Json::array({{{"memberKind", "task"},
                              {"memberName", "Book the photographer"},
                              {"role", "owner: Sam"}},
                             {{"memberKind", "note"}, {"memberName", "Copy draft"}},
                             {{"memberKind", "custom"}, {"memberName", "Mood board"}}})),
         listOf(Json::array()),
         [](FakeService& fake) {
             fake.on("GET", u"/projects/p1"_s,
                     Reply::json({{"data",
                                   {{"id", "p1"},
                                    {"name", "Product page redesign"},
                                    {"status", "active"},
                                    {"brief", "New photos, shorter copy."},
                                    {"targetDate", "2026-08-31"}}}}));
             fake.on("GET", u"/projects/p1/context"_s,
                     Reply::json({{"data", {{"files", Json::array({{{"name", "photos.zip"}}})}}}}));
         },
         [] {
             return new ProjectDetailPage({std::make_unique<ProjectDetailController>(
                 ProjectDetailController::Inputs{.id = u"p1"_s})});
         }});
    Json sagas = Json::array();
    for (const char* status : {"IN_PROGRESS", "COMPLETED", "FAILED"}) {
        sagas.push_back({{"sagaId", std::string("g-") + status},
                         {"conversationTitle", "Spring open day invitations"},
                         {"status", status},
                         {"invokingUser", {{"name", "Sam Rivera"}}},
                         {"totalPosts", 12},
                         {"completedPosts", 8},
                         {"successfulPosts", 7},
                         {"failedPosts", 1},
                         {"pendingApprovalPosts", 3},
                         {"createdAt", "2026-12-20T08:58:30Z"}});
    }
    all.append({u"broadcasts"_s,
                "/broadcast/activity",
                Json{{"status", "success"},
                     {"data", {{"items", sagas}, {"pagination", {{"totalPages", 1}}}}}},
                Json{{"status", "success"}, {"data", {{"items", Json::array()}}}},
                {},
                [] {
                    return new BroadcastActivityPage({std::make_unique<BroadcastActivityController>(
                                                          BroadcastActivityController::Inputs{}),
                                                      {}});
                }});
    all.append(
        {u"saga"_s,
         "/broadcast/saga/g1",
         Json{{"status", "success"},
              {"data",
               {{"conversationTitle", "Spring open day invitations"},
                {"status", "IN_PROGRESS"},
                {"conversationId", "c-1"},
                {"invokingUser", {{"name", "Sam Rivera"}}},
                {"createdAt", "2026-12-15T14:07:00Z"},
                {"posts",
                 Json::array({{{"platform", "twitter"},
                               {"status", "SUCCESS"},
                               {"user", {{"name", "Sam Rivera"}}},
                               {"content", {{"text", "Our doors are open this Saturday."}}},
                               {"postUrl", "https://example.com/p/1"}},
                              {{"platform", "linkedin"},
                               {"status", "PENDING_APPROVAL"},
                               {"content",
                                {{"text", "Come and meet the team."},
                                 {"media", Json::array({{{"url", "https://example.com/clip.mp4"},
                                                         {"type", "video"}}})}}}},
                              {{"platform", "instagram"},
                               {"action", "story"},
                               {"status", "FAILED"},
                               {"error", "The account needs to be connected again."}}})}}}},
         Json{{"status", "success"}},
         {},
         [] {
             BroadcastSagaDetailPage::Environment environment;
             environment.controller = std::make_unique<BroadcastSagaController>(
                 BroadcastSagaController::Inputs{.sagaId = u"g1"_s});
             return new BroadcastSagaDetailPage(std::move(environment));
         }});
    return all;
}

} // namespace ScheduledGallery

using namespace ScheduledGallery;

// Every scheduled-work screen in its loading, error, empty and full states, light and dark.
class TestGalleryScheduledPages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        m_fixture.clock().set(kNowMicros);
    }
    void cleanup() { m_fixture.tearDown(); }

    void screensInEveryState_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void screensInEveryState()
    {
        QFETCH(bool, dark);
        FakeService& fake = m_fixture.fake();
        const QSize size(1100, 800);
        for (const Screen& screen : screens()) {
            for (const QString& state : {u"full"_s, u"empty"_s, u"error"_s, u"loading"_s}) {
                fake.clearRoutes();
                fake.on("GET", u"/auth/me"_s, Reply::json({{"userId", "u-1"}}));
                fake.on([](const FakeService::RecordedRequest&) { return true; },
                        [](const FakeService::RecordedRequest&) {
                            return Reply::json({{"data", Json::array()}});
                        });
                if (screen.extra) {
                    screen.extra(fake);
                }
                const QString path = QString::fromLatin1(screen.path);
                if (state == u"full"_s) {
                    fake.on("GET", path, Reply::json(screen.full));
                } else if (state == u"empty"_s) {
                    fake.on("GET", path, Reply::json(screen.empty));
                } else if (state == u"error"_s) {
                    fake.on("GET", path, Reply::json({{"message", "The service is busy."}}, 500));
                } else {
                    fake.on("GET", path, Reply::hanging());
                }
                QWidget* page = screen.build();
                std::unique_ptr<OverlayHost> host(openOverlayWindow(page, size));
                QVERIFY(host);
                Gallery::applyLook(host.get(), dark, 1.0);
                if (state != u"loading"_s) {
                    QTRY_COMPARE_WITH_TIMEOUT(fake.repliesUnderWay(), 0, 5000);
                }
                QTest::qWait(80);
                finishAnimations(host.get());
                QTest::qWait(30);
                QVERIFY(!Gallery::save(host.get(),
                                       u"scheduled_"_s + screen.name + u'_' + state + u'_' +
                                           Gallery::tag(dark, 1.0),
                                       size)
                             .isEmpty());
                host.reset();
                fake.resetHanging();
                QTest::qWait(20);
            }
        }
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestGalleryScheduledPages);
#include "tst_gallery_scheduled_pages.moc"
