#include "support/await_task.h"
#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/popup_reading.h"
#include "support/test_registry.h"
#include "support/dialog_wait.h"
#include "support/toast_titles.h"
#include "support/wheel_pull.h"

#include "services/tst_dio_client_support.h"

#include "pages/scheduled/broadcast_pages.h"
#include "pages/scheduled/scheduled_detail_pages.h"
#include "pages/scheduled/scheduled_library_pages.h"
#include "pages/scheduled/scheduled_list_pages.h"
#include "state/scheduled/broadcast_controllers.h"
#include "state/scheduled/detail_controllers.h"
#include "state/scheduled/library_controllers.h"
#include "state/scheduled/scheduled_list_controllers.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/centered_list_view.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/page_states.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/shell/app_scaffold.h"
#include "theme/ui/shell/template_library_scaffold.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toast_log.h"
#include "utils/async_errors.h"
#include "widgets/remote_image_view.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using Reply = FakeService::Reply;
using Json = nlohmann::ordered_json;

namespace ScheduledPagesTest {

QStringList shownTexts(const QWidget* root, const QString& name)
{
    QStringList out;
    for (const StyledTextLabel* label : root->findChildren<StyledTextLabel*>(name)) {
        if (label->isVisibleTo(root)) {
            out.append(label->text());
        }
    }
    return out;
}

QByteArray pngBytes()
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

Json routine(const char* id, const char* name, const char* status = "SCHEDULED")
{
    return Json{{"id", id}, {"name", name}, {"status", status}, {"cronExpression", "0 7 * * *"}};
}

Json sagaWithPosts(const QString& base)
{
    return Json{
        {"conversationTitle", "Rally invite"},
        {"status", "IN_PROGRESS"},
        {"conversationId", "c-7"},
        {"invokingUser", {{"name", "sam"}}},
        {"createdAt", "2025-03-05T14:07:00Z"},
        {"completedAt", "2025-03-05T15:30:00Z"},
        {"posts",
         Json::array(
             {{{"platform", "twitter"},
               {"status", "SUCCESS"},
               {"user", {{"name", "Ada"}}},
               {"content",
                {{"text", "Join us on Friday at the town hall."},
                 {"media",
                  Json::array(
                      {{{"url", (base + u"/media/ok.png"_s).toStdString()}, {"type", "image"}},
                       {{"url", (base + u"/media/gone.png"_s).toStdString()}, {"type", "image"}},
                       {{"url", "https://cdn.example/clip.mp4"}, {"type", "video"}}})}}},
               {"postUrl", "https://x.example/p/1"}},
              "not a post",
              {{"platform", "TikTok"},
               {"status", "PENDING_APPROVAL"},
               {"content", {{"text", "Short clip"}}},
               {"postUrl", "javascript:alert(1)"}},
              {{"platform", "linkedin"}, {"status", "FAILED"}, {"error", "Token expired"}}})}};
}

} // namespace ScheduledPagesTest

using namespace ScheduledPagesTest;

// The scheduled-work pages against the fake service.
class TestScheduledPages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        ToastLog::clear();
    }
    void cleanup() { m_fixture.tearDown(); }

    void cancellingRemoveSendsNothing()
    {
        FakeService& fake = m_fixture.fake();
        Json failing = routine("r1", "Morning numbers");
        failing["lastErrorMessage"] = "upstream 502 from numbers-api";
        fake.on("GET", u"/routines"_s, Reply::json({{"data", Json::array({failing})}}));
        auto* page = new RoutinesPage(
            {std::make_unique<RoutinesController>(RoutinesController::Inputs{}), {}});
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 700)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(page->controller().records().size(), 1, 5000);
        // The warning line, never the error itself.
        QTRY_VERIFY(!page->findChildren<QWidget*>(u"scheduledRowWarning"_s).isEmpty());
        QVERIFY(shownTexts(page, {}).join(u' ').indexOf(u"502"_s) < 0);
        auto removing = page->confirmRemove(page->controller().records().first());
        ElegantDialogSurface* dialog = waitForShownDialog(host.get());
        QVERIFY(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
        TestAwait::awaitTask(std::move(removing));
        QCOMPARE(fake.count("DELETE", u"/routines/r1"_s), 0);
        QVERIFY(shownToastTitles().isEmpty());
    }

    // The search card above a list spans exactly the rows under it, on a wide page and a narrow
    // one (where the controls lose their card and line up with the rows' edges).
    void searchLinesUpWithTheRows_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1100;
        QTest::newRow("narrow") << 700;
    }
    void searchLinesUpWithTheRows()
    {
        QFETCH(int, width);
        m_fixture.fake().on("GET", u"/routines"_s,
                            Reply::json({{"data", Json::array({routine("r1", "Morning numbers"),
                                                               routine("r2", "Weekly digest")})}}));
        auto* page = new RoutinesPage(
            {std::make_unique<RoutinesController>(RoutinesController::Inputs{}), {}});
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(width, 700)));
        QVERIFY(host);
        auto* list = page->findChild<CenteredListView*>(u"scheduledList"_s);
        QTRY_VERIFY((list = page->findChild<CenteredListView*>(u"scheduledList"_s)) != nullptr);
        QTRY_VERIFY(list->rowAt(0) != nullptr && list->rowAt(0)->isVisible());
        auto* controls = page->findChild<QWidget*>(u"scheduledControls"_s);
        QVERIFY(controls && controls->isVisible());
        QApplication::processEvents();
        QWidget* card = page->findChild<QWidget*>(u"controlsCard"_s);
        const QWidget* band = card ? card : controls;
        const QWidget* row = list->rowAt(0);
        const int bandLeft = band->mapTo(page, QPoint(0, 0)).x();
        const int rowLeft = row->mapTo(page, QPoint(0, 0)).x();
        QCOMPARE(bandLeft, rowLeft);
        QCOMPARE(bandLeft + band->width(), rowLeft + row->width());
    }

    void theLibraryReloadsSilentlyAfterTheReadViewAdded()
    {
        FakeService& fake = m_fixture.fake();
        const Json entry{{"tag", "warm"}, {"title", "Warm leads"}, {"stepCount", 3}};
        Json added = entry;
        added["imported"] = true;
        fake.on(
            "GET", u"/sequences/library"_s,
            QList<Reply>{
                Reply::json({{"status", "success"}, {"data", {{"items", Json::array({entry})}}}}),
                Reply::json({{"status", "success"}, {"data", {{"items", Json::array({added})}}}})
                    .withDelay(std::chrono::milliseconds(200))});
        QStringList opened;
        FollowUpPlanLibraryPage::Environment environment;
        environment.controller = std::make_unique<FollowUpPlanLibraryController>(
            FollowUpPlanLibraryController::Inputs{});
        environment.openReadView =
            [&opened](const FollowUpPlanLibraryEntry& e) -> QCoro::Task<std::optional<QVariant>> {
            opened.append(e.tag());
            return []() -> QCoro::Task<std::optional<QVariant>> { co_return QVariant(true); }();
        };
        auto* page = new FollowUpPlanLibraryPage(std::move(environment));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 700)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(page->controller().entries().size(), 1, 5000);
        AsyncErrors::detach(page->openReadView(page->controller().entries().first()));
        QCOMPARE(opened, QStringList({u"warm"_s}));
        // While the silent reload runs the entries stay on screen.
        QTRY_COMPARE(fake.count("GET", u"/sequences/library"_s), 2);
        QVERIFY(!page->controller().isLoading());
        QVERIFY(page->findChild<QWidget*>(u"scheduledSkeleton"_s) == nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(page->controller().entries().first().imported(), 5000);
    }

    void sagaLinksAndMedia()
    {
        FakeService& fake = m_fixture.fake();
        m_fixture.storeTokens(u"access-1"_s, u"refresh-1"_s, 3600 * 1000);
        fake.on("GET", u"/media/ok.png"_s, Reply::bytes(pngBytes(), 200, "image/png"));
        fake.on("GET", u"/media/gone.png"_s, Reply::empty(404));
        fake.on("GET", u"/broadcast/saga/s1"_s,
                Reply::json({{"status", "success"}, {"data", sagaWithPosts(fake.baseUrl())}}));
        QStringList pushed;
        auto build = [&](std::optional<QString> conversationId) {
            BroadcastSagaDetailPage::Environment environment;
            environment.controller = std::make_unique<BroadcastSagaController>(
                BroadcastSagaController::Inputs{.sagaId = u"s1"_s,
                                                .conversationId = std::move(conversationId),
                                                .openExternal = [](const QUrl& url) {
                                                    UiBridge::instance().openExternal(url);
                                                }});
            environment.push = [&pushed](const QString& location) { pushed.append(location); };
            return new BroadcastSagaDetailPage(std::move(environment));
        };
        auto* page = build(std::nullopt);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 1400)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(page->controller().saga().has_value(), 5000);
        QTRY_VERIFY(page->findChild<TextActionButton*>(u"sagaViewConversation"_s));
        QTest::mouseClick(page->findChild<TextActionButton*>(u"sagaViewConversation"_s),
                          Qt::LeftButton);
        QCOMPARE(pushed, QStringList({u"/conversation/c-7?from=broadcast"_s}));
        QCOMPARE(shownTexts(page, u"sagaCreated"_s), QStringList({u"Created: 5/3/2025 14:07"_s}));
        QTRY_COMPARE_WITH_TIMEOUT(shownTexts(page, u"sagaPostsHeading"_s),
                                  QStringList({u"POSTS (3)"_s}), 5000);
        // The two pictures are fetched without the session's token; the video is a placeholder.
        QTRY_COMPARE_WITH_TIMEOUT(fake.count("GET", u"/media/ok.png"_s), 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(fake.count("GET", u"/media/gone.png"_s), 1, 5000);
        for (const char* path : {"/media/ok.png", "/media/gone.png"}) {
            QVERIFY(!fake.requestsTo("GET", QString::fromLatin1(path))
                         .first()
                         .hasHeader("Authorization"));
        }
        QVERIFY(fake.requestsTo("GET", u"/broadcast/saga/s1"_s).first().hasHeader("Authorization"));
        for (TextActionButton* link : page->findChildren<TextActionButton*>(u"postLiveLink"_s)) {
            QTest::mouseClick(link, Qt::LeftButton);
        }
        QCOMPARE(m_fixture.m_opened.size(), 1);
        QCOMPARE(m_fixture.m_opened.first(), QUrl(u"https://x.example/p/1"_s));

        auto* fromNotice = build(QString());
        std::unique_ptr<OverlayHost> other(openOverlayWindow(fromNotice, QSize(1000, 900)));
        QTRY_VERIFY_WITH_TIMEOUT(fromNotice->controller().saga().has_value(), 5000);
        QTest::qWait(20);
        QVERIFY(!fromNotice->findChild<TextActionButton*>(u"sagaViewConversation"_s));
    }

    // A broadcast card's title keeps to two lines and its sender's name to one, each cut with
    // an ellipsis.
    void broadcastCardTextsAreCapped()
    {
        const std::string words(
            "A very long broadcast title that runs on well past what two lines of a card hold ");
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/broadcast/activity"_s,
                Reply::json({{"status", "success"},
                             {"data",
                              {{"items",
                                {{{"sagaId", "s1"},
                                  {"conversationTitle", words + words + words + words},
                                  {"invokingUser",
                                   {{"name", "Councillor Anastasia Wilhelmina Fairweather-"
                                             "Montgomery of the Northern Harbour Ward"}}},
                                  {"totalPosts", 3}}}},
                               {"pagination", {{"totalPages", 1}}}}}}));
        auto* page = new BroadcastActivityPage(
            {std::make_unique<BroadcastActivityController>(BroadcastActivityController::Inputs{}),
             [](const QString&) {}});
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(460, 800)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(page->controller().sagas().size(), 1, 5000);
        StyledTextLabel* title = nullptr;
        StyledTextLabel* person = nullptr;
        QTRY_VERIFY((title = page->findChild<StyledTextLabel*>(u"sagaTitle"_s)) &&
                    (person = page->findChild<StyledTextLabel*>(u"broadcastPerson"_s)));
        QTRY_VERIFY(title->width() > 0 && person->width() > 0);
        const QStringList titleLines = title->shownLines(title->width());
        QCOMPARE(titleLines.size(), qsizetype(2));
        QVERIFY(titleLines.last().endsWith(u'\u2026'));
        const QStringList personLines = person->shownLines(person->width());
        QCOMPARE(personLines.size(), qsizetype(1));
        QVERIFY2(personLines.first().endsWith(u'\u2026'), qPrintable(personLines.first()));
    }

    void broadcastsAppendAsTheListScrolls()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/broadcast/activity"_s, [](const FakeService::RecordedRequest& r) {
            const int page = r.query.queryItemValue(u"page"_s).toInt();
            Json items = Json::array();
            for (int i = 0; i < 20; ++i) {
                items.push_back({{"sagaId", "s" + std::to_string(page * 100 + i)},
                                 {"conversationTitle", "Broadcast " + std::to_string(i)},
                                 {"totalPosts", 3}});
            }
            return Reply::json({{"status", "success"},
                                {"data", {{"items", items}, {"pagination", {{"totalPages", 3}}}}}});
        });
        QStringList opened;
        auto* page = new BroadcastActivityPage(
            {std::make_unique<BroadcastActivityController>(BroadcastActivityController::Inputs{}),
             [&opened](const QString& id) { opened.append(id); }});
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 800)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(page->controller().sagas().size(), 20, 5000);
        for (int expected : {40, 60}) {
            QTRY_VERIFY(page->list());
            page->list()->scrollToOffset(page->list()->maxScrollExtent());
            QTRY_COMPARE_WITH_TIMEOUT(page->controller().sagas().size(), expected, 5000);
        }
        page->list()->scrollToOffset(page->list()->maxScrollExtent());
        QTest::qWait(100);
        QCOMPARE(fake.count("GET", u"/broadcast/activity"_s), 3);
        QCOMPARE(page->list()->rowCount(), 60);
    }

    // A pull past the top, over the rows or over the empty card, asks the service again and
    // shows what it gives now; a new "Last run" or a new record shows without a new visit.
    void pullLoadsTheListAgain_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("emptyFirst");
        for (const char* page :
             {"check-ins", "follow-up plans", "projects", "project detail", "plan detail"}) {
            QTest::addRow("%s, over the rows", page) << QString::fromLatin1(page) << false;
        }
        for (const char* page : {"check-ins", "follow-up plans", "projects"}) {
            QTest::addRow("%s, over the empty card", page) << QString::fromLatin1(page) << true;
        }
    }
    void pullLoadsTheListAgain()
    {
        QFETCH(QString, page);
        QFETCH(bool, emptyFirst);
        FakeService& fake = m_fixture.fake();
        const auto listOf = [emptyFirst](const char* first, const char* second, bool later) {
            Json items = Json::array();
            if (!emptyFirst) {
                items.push_back({{"id", "a1"}, {"name", first}, {"status", "active"}});
            }
            if (later) {
                items.push_back({{"id", "a2"}, {"name", second}, {"status", "active"}});
            }
            return Reply::json({{"data", items}});
        };
        QString path;
        QWidget* shown = nullptr;
        if (page == u"check-ins"_s) {
            path = u"/routines"_s;
            fake.on("GET", path,
                    QList<Reply>{listOf("Morning numbers", "Fresh one", false),
                                 listOf("Morning numbers", "Fresh one", true)});
            shown = new RoutinesPage(
                {std::make_unique<RoutinesController>(RoutinesController::Inputs{}), {}});
        } else if (page == u"follow-up plans"_s) {
            path = u"/sequences"_s;
            fake.on("GET", path,
                    QList<Reply>{listOf("Prospects", "Fresh one", false),
                                 listOf("Prospects", "Fresh one", true)});
            FollowUpPlansPage::Environment environment;
            environment.controller =
                std::make_unique<FollowUpPlansController>(FollowUpPlansController::Inputs{});
            shown = new FollowUpPlansPage(std::move(environment));
        } else if (page == u"projects"_s) {
            path = u"/projects"_s;
            fake.on("GET", path,
                    QList<Reply>{listOf("Launch", "Fresh one", false),
                                 listOf("Launch", "Fresh one", true)});
            ProjectsPage::Environment environment;
            environment.controller =
                std::make_unique<ProjectsController>(ProjectsController::Inputs{});
            shown = new ProjectsPage(std::move(environment));
        } else if (page == u"project detail"_s) {
            path = u"/projects/p1"_s;
            fake.on("GET", path,
                    QList<Reply>{Reply::json({{"data", {{"id", "p1"}, {"name", "Launch"}}}}),
                                 Reply::json({{"data", {{"id", "p1"}, {"name", "Fresh one"}}}})});
            fake.on("GET", u"/projects/p1/members"_s, Reply::json({{"data", Json::array()}}));
            fake.on("GET", u"/projects/p1/context"_s, Reply::json({{"data", Json::object()}}));
            shown = new ProjectDetailPage({std::make_unique<ProjectDetailController>(
                ProjectDetailController::Inputs{.id = u"p1"_s})});
        } else {
            path = u"/sequences/s1"_s;
            const auto plan = [](const char* description) {
                return Reply::json({{"data",
                                     {{"id", "s1"},
                                      {"name", "Prospects"},
                                      {"description", description},
                                      {"status", "active"}}}});
            };
            fake.on("GET", path, QList<Reply>{plan("Nudge them weekly"), plan("Fresh one")});
            fake.on("GET", u"/sequences/s1/enrollments"_s, Reply::json({{"data", Json::array()}}));
            FollowUpPlanDetailPage::Environment environment;
            environment.controller = std::make_unique<FollowUpPlanDetailController>(
                FollowUpPlanDetailController::Inputs{.id = u"s1"_s});
            shown = new FollowUpPlanDetailPage(std::move(environment));
        }
        std::unique_ptr<OverlayHost> host(openOverlayWindow(shown, QSize(1000, 700)));
        QVERIFY(host);
        auto* states = shown->findChild<PageStates*>(u"scheduledStates"_s);
        QVERIFY(states);
        const PageStates::Phase first =
            emptyFirst ? PageStates::Phase::empty : PageStates::Phase::content;
        QTRY_COMPARE_WITH_TIMEOUT(states->phase(), first, 5000);
        QCOMPARE(fake.count("GET", path), 1);
        const auto texts = [shown] {
            QStringList out = shownTexts(shown, {});
            for (const ClampedTextLabel* label : shown->findChildren<ClampedTextLabel*>()) {
                if (label->isVisibleTo(shown)) {
                    out.append(label->text());
                }
            }
            return out;
        };
        QVERIFY(!texts().contains(u"Fresh one"_s));
        WheelPull::pullDown(states);
        QTRY_COMPARE(fake.count("GET", path), 2);
        QTRY_COMPARE(states->phase(), PageStates::Phase::content);
        QTRY_VERIFY2(texts().contains(u"Fresh one"_s), qPrintable(texts().join(u" | "_s)));
    }

    // A detail page's title follows its record in the narrow window's own bar as in the shell's:
    // the record's name once it has come, not the word the page opened with.
    void detailTitleFollowsTheRecord_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("width");
        for (const char* page : {"plan detail", "project detail", "library plan"}) {
            QTest::addRow("%s, narrow", page) << QString::fromLatin1(page) << 420;
            QTest::addRow("%s, wide", page) << QString::fromLatin1(page) << 1000;
        }
    }
    void detailTitleFollowsTheRecord()
    {
        QFETCH(QString, page);
        QFETCH(int, width);
        FakeService& fake = m_fixture.fake();
        QWidget* shown = nullptr;
        if (page == u"plan detail"_s) {
            fake.on(
                "GET", u"/sequences/s1"_s,
                Reply::json({{"data", {{"id", "s1"}, {"name", "Launch"}, {"status", "active"}}}}));
            fake.on("GET", u"/sequences/s1/enrollments"_s, Reply::json({{"data", Json::array()}}));
            FollowUpPlanDetailPage::Environment environment;
            environment.controller = std::make_unique<FollowUpPlanDetailController>(
                FollowUpPlanDetailController::Inputs{.id = u"s1"_s});
            shown = new FollowUpPlanDetailPage(std::move(environment));
        } else if (page == u"project detail"_s) {
            fake.on("GET", u"/projects/p1"_s,
                    Reply::json({{"data", {{"id", "p1"}, {"name", "Launch"}}}}));
            fake.on("GET", u"/projects/p1/members"_s, Reply::json({{"data", Json::array()}}));
            fake.on("GET", u"/projects/p1/context"_s, Reply::json({{"data", Json::object()}}));
            shown = new ProjectDetailPage({std::make_unique<ProjectDetailController>(
                ProjectDetailController::Inputs{.id = u"p1"_s})});
        } else {
            fake.on("GET", u"/sequences/library/warm"_s,
                    Reply::json({{"status", "success"},
                                 {"data", {{"title", "Launch"}, {"steps", Json::array()}}}}));
            shown = new FollowUpPlanLibraryReadPage({std::make_unique<FollowUpPlanReadController>(
                FollowUpPlanReadController::Inputs{.tag = u"warm"_s})});
        }
        std::unique_ptr<OverlayHost> host(openOverlayWindow(shown, QSize(width, 700)));
        QVERIFY(host);
        auto* states = shown->findChild<PageStates*>(u"scheduledStates"_s);
        QVERIFY(states);
        QTRY_COMPARE_WITH_TIMEOUT(states->phase(), PageStates::Phase::content, 5000);
        auto* scaffold = shown->findChild<AppScaffold*>();
        QVERIFY(scaffold);
        QCOMPARE(scaffold->isExpandedLayout(), width > 840);
        QTRY_COMPARE(scaffold->accessibleName(), u"Launch"_s);
        if (QWidget* bar = scaffold->appBar()) {
            QCOMPARE(bar->accessibleName(), u"Launch"_s);
        } else {
            QVERIFY(scaffold->pageScaffold());
        }
    }

    void projectsOpenTheStudioAndShowAFailedMembersLoad()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/projects"_s,
                Reply::json({{"data", Json::array({{{"id", "p1"},
                                                    {"name", "Launch"},
                                                    {"status", "active"},
                                                    {"hasManuscript", true},
                                                    {"manuscriptFileUploadId", "f-9"},
                                                    {"targetDate", "2025-08-31"}}})}}));
        QList<std::pair<QString, QString>> studio;
        ProjectsPage::Environment environment;
        environment.controller = std::make_unique<ProjectsController>(ProjectsController::Inputs{});
        environment.openStudio = [&studio](const QString& file, const QString& project) {
            studio.append({file, project});
        };
        auto* page = new ProjectsPage(std::move(environment));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 700)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(page->findChild<QWidget*>(u"scheduledOpenStudio"_s), 5000);
        QTest::mouseClick(page->findChild<QWidget*>(u"scheduledOpenStudio"_s), Qt::LeftButton);
        QTRY_COMPARE(studio.size(), 1);
        QCOMPARE(studio.first(), std::make_pair(u"f-9"_s, u"p1"_s));

        fake.on("GET", u"/projects/p1"_s,
                Reply::json({{"data", {{"id", "p1"}, {"name", "Launch"}}}}));
        fake.on("GET", u"/projects/p1/members"_s, Reply::json({{"message", "down"}}, 500));
        fake.on("GET", u"/projects/p1/context"_s, Reply::json({{"data", Json::object()}}));
        auto* detail = new ProjectDetailPage({std::make_unique<ProjectDetailController>(
            ProjectDetailController::Inputs{.id = u"p1"_s})});
        std::unique_ptr<OverlayHost> detailHost(openOverlayWindow(detail, QSize(1000, 700)));
        QTRY_VERIFY_WITH_TIMEOUT(detail->findChild<QWidget*>(u"projectMembersError"_s), 5000);
        QVERIFY(!detail->findChild<QWidget*>(u"projectNothingLinked"_s));
    }

    // A row's "Manage" opens its menu under itself with the record's actions; Remove asks first.
    void aRowsManageMenuOpensUnderIt()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/projects"_s,
                Reply::json(
                    {{"data",
                      Json::array({{{"id", "p1"}, {"name", "Launch"}, {"status", "active"}}})}}));
        ProjectsPage::Environment environment;
        environment.controller = std::make_unique<ProjectsController>(ProjectsController::Inputs{});
        auto* page = new ProjectsPage(std::move(environment));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 700)));
        QVERIFY(host);
        QWidget* manage = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((manage = page->findChild<QWidget*>(u"scheduledManage"_s)), 5000);
        QCOMPARE(manage->accessibleName(), u"Manage"_s);
        QCOMPARE(manage->toolTip(), u"Manage"_s);
        QVERIFY(manage->isEnabled());
        ElegantPopupMenu* popup = pressForPopup(manage, host.get());
        QVERIFY(popup);
        QCOMPARE(popupLabels(popup), (QStringList{u"Mark done"_s, u"Set aside"_s, u"Remove"_s}));
        const QRect at = rectIn(manage, host.get());
        QCOMPARE(popupCardIn(popup, host.get()).right(), at.right());
        QVERIFY(popupCardIn(popup, host.get()).top() >= at.bottom());
        QTest::mouseClick(popup->rowWidget(2), Qt::LeftButton);
        ElegantDialogSurface* dialog = waitForShownDialog(host.get());
        QVERIFY(dialog);
        QTest::mouseClick(dialog->findChild<QWidget*>(u"dialogCancel"_s), Qt::LeftButton);
        QTRY_VERIFY(!host->findChild<ElegantDialogSurface*>());
        QCOMPARE(fake.count("DELETE", u"/projects/p1"_s), 0);
    }

    // The check-ins list in each of its phases, light and dark.
    void gallery_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void gallery()
    {
        QFETCH(bool, dark);
        FakeService& fake = m_fixture.fake();
        const QString tag = Gallery::tag(dark, 1.0);
        const auto shoot = [&](const QString& name, PageStates::Phase phase) {
            auto* page = new RoutinesPage(
                {std::make_unique<RoutinesController>(RoutinesController::Inputs{}), {}});
            std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 700)));
            QVERIFY(host);
            Gallery::applyLook(host.get(), dark, 1.0);
            auto* states = page->findChild<PageStates*>(u"scheduledStates"_s);
            QVERIFY(states);
            QTRY_VERIFY_WITH_TIMEOUT(states->phase() == phase, 5000);
            finishAnimations(host.get());
            QVERIFY(!Gallery::save(host.get(), name + tag, QSize(1000, 700)).isEmpty());
        };
        fake.on("GET", u"/routines"_s,
                Reply::json({{"data", Json::array({routine("r1", "Morning numbers"),
                                                   routine("r2", "Weekly digest", "PAUSED")})}}));
        shoot(u"scheduled_routines_list_"_s, PageStates::Phase::content);
        fake.on("GET", u"/routines"_s, Reply::json({{"data", Json::array()}}));
        shoot(u"scheduled_routines_empty_"_s, PageStates::Phase::empty);
        fake.on("GET", u"/routines"_s, Reply::json(Json{{"message", "down"}}, 500));
        shoot(u"scheduled_routines_error_"_s, PageStates::Phase::error);
        fake.on("GET", u"/routines"_s, Reply::hanging());
        shoot(u"scheduled_routines_loading_"_s, PageStates::Phase::loading);
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestScheduledPages);
#include "tst_scheduled_pages.moc"
