#include "support/await_task.h"
#include "support/fake_service.h"
#include "support/loopback_service_host.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "dashboard_test_support.h"

#include "models/home_widget_preview.h"
#include "pages/dashboard/v2_dashboard_page.h"
#include "services/app_wide/service_locator.h"
#include "services/app_wide/widget_failure_bus.h"
#include "services/platform/app_version.h"
#include "services/rest/diagnostics/diagnostics_reporter.h"
#include "services/stores/memory_secure_store.h"
#include "services/stores/preferences_store.h"
#include "state/dashboard/widget_orchestrator.h"
#include "state/dashboard_config_view_model.h"
#include "widgets/dashboard/briefing_view.h"
#include "state/screen_context_registry.h"
#include "theme/app_theme.h"
#include "theme/ui/themed_scroll_bar.h"
#include "widgets/home/home_context_bridge.h"
#include "widgets/home_v2/widget_tile.h"

#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using namespace std::chrono_literals;
using nlohmann::ordered_json;
using Reply = FakeService::Reply;
using DashboardTest::update;

namespace {
namespace DashboardPageTest {

constexpr int kWaitMs = 4000;

const QStringList kModules{QStringLiteral("tasks_due"),
                           QStringLiteral("news_feed"),
                           QStringLiteral("conversations_recent"),
                           QStringLiteral("analytics_week"),
                           QStringLiteral("money_cash"),
                           QStringLiteral("money_invoices"),
                           QStringLiteral("money_payroll"),
                           QStringLiteral("digest_daily")};

SessionTeamMembership membership(const ordered_json& permissions)
{
    return SessionTeamMembership::fromJson(ordered_json{{"leaderId", "lead-1"},
                                                        {"leaderName", "Asha Rao"},
                                                        {"leaderEmail", "asha@example.com"},
                                                        {"role", "member"},
                                                        {"isPrimary", true},
                                                        {"permissions", permissions}});
}

struct V2Stage {
    std::unique_ptr<OverlayHost> host;
    DashboardBody* body = nullptr;
    QStringList pushed;
    QList<QUrl> opened;
    QList<DashboardTest::FakePlayer*> players;
    QStringList playerSources;
};

FakeService::Reply stream(const QByteArray& events)
{
    return MobileHomeTest::streamOf(events);
}

} // namespace DashboardPageTest
} // namespace

class TestV2DashboardPage final : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LoopbackServiceHost> m_service;
    std::unique_ptr<DashboardConfigViewModel> m_config;
    WidgetOrchestrator* m_orchestrator = nullptr;

    FakeService& fake() { return m_service->fake; }

    void registerOrchestrator()
    {
        auto orchestrator = DashboardTest::orchestratorFor(DashboardPageTest::kModules);
        m_orchestrator = orchestrator.get();
        ServiceLocator::instance().setWidgetOrchestrator(std::move(orchestrator));
    }

    DashboardEnvironment environment(DashboardPageTest::V2Stage* s)
    {
        DashboardEnvironment env;
        env.controller = MobileHomeTest::controllerFor(
            DashboardController::Surface::dashboard, m_config.get(), [s](const QString& url) {
                auto player = std::make_unique<DashboardTest::FakePlayer>(url);
                s->players.append(player.get());
                s->playerSources.append(url);
                return player;
            });
        env.config = m_config.get();
        env.push = [s](const QString& location) { s->pushed.append(location); };
        env.openUrl = [s](const QUrl& url) {
            s->opened.append(url);
            return true;
        };
        return env;
    }

    // The body inside a bridge (none: no home context) in a shown window.
    std::unique_ptr<DashboardPageTest::V2Stage>
    open(const HomeContextBridge::Fields* fields = nullptr, QSize size = QSize(1200, 900))
    {
        auto stage = std::make_unique<DashboardPageTest::V2Stage>();
        auto* body = new DashboardBody(environment(stage.get()));
        stage->body = body;
        QWidget* root = body;
        if (fields) {
            root = new HomeContextBridge(*fields, body);
        }
        stage->host.reset(openOverlayWindow(root, size));
        return stage;
    }

    void replyConfig(const ordered_json& customizations)
    {
        fake().on(
            "GET", QStringLiteral("/dashboard/config"),
            Reply::json(
                {{"seedLayoutId", "seed"}, {"canEdit", true}, {"customizations", customizations}}));
    }

    int diagnosticsPosts()
    {
        return fake().count("POST", QStringLiteral("/diagnostics/client-failure"));
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        PreferencesStore::instance().reloadFrom(m_dir->filePath(QStringLiteral("prefs.json")));
        // These tests look at the tiles of the list; the briefing mode has tests of its own.
        PreferencesStore::instance().setString(DashboardViewModes::preferenceKey(),
                                               QStringLiteral("list"));
        SecureStore::setInstance(std::make_unique<MemorySecureStore>());
        m_service = std::make_unique<LoopbackServiceHost>();
        QVERIFY(m_service->isListening());
        DiagnosticsReporter::resetForTesting();
        AppVersion::resetForTesting([] {
            return AppVersion::PackageInfo{QStringLiteral("1.2.3"), QStringLiteral("45")};
        });
        TestAwait::awaitTask(AppVersion::initialize());
        WidgetFailureBus::instance().resetForTesting();
        ServiceLocator::instance().resetForTesting();
        ServiceLocator::setOrchestratorWaitLimitForTesting(300ms);
        ScreenContextRegistry::dashboard().clearAll();
        m_config = std::make_unique<DashboardConfigViewModel>();
        fake().on("POST", QStringLiteral("/diagnostics/client-failure"),
                  Reply::json({{"data", {{"notified", true}}}}));
        fake().on("GET", QStringLiteral("/dashboard/config"), Reply::empty(500));
    }

    void cleanup()
    {
        ServiceLocator::instance().resetForTesting();
        ServiceLocator::setOrchestratorWaitLimitForTesting(0ms);
        m_orchestrator = nullptr;
        m_config.reset();
        m_service.reset();
        DiagnosticsReporter::resetForTesting();
        AppVersion::resetForTesting();
        ScreenContextRegistry::dashboard().clearAll();
    }

    // An empty cache and a slow stream: "Compiling insights" and a busy refresh until the
    // stream completes; then the cards in their default order (analytics, conversations first).
    void compilingUntilTheStreamCompletes()
    {
        using namespace DashboardPageTest;
        const QByteArray events = update("tasks_due", "Tasks", DashboardTest::rows(1)) +
                                  update("conversations_recent", "Chats", DashboardTest::rows(1)) +
                                  update("analytics_week", "Analytics", DashboardTest::rows(1)) +
                                  update("analytics_week", "Analytics", DashboardTest::rows(2));
        fake().on("GET", QStringLiteral("/dashboard/stream"),
                  Reply::stream({{QByteArray(": open\n\n"), 0ms},
                                 {events + "event: complete\ndata: {}\n\n", 600ms}},
                                200, "text/event-stream"));
        registerOrchestrator();
        DashboardEnvironment env;
        env.controller =
            MobileHomeTest::controllerFor(DashboardController::Surface::dashboard, m_config.get());
        // The own workspace: every permission.
        env.cachedSession = DashboardTest::ownerSession;
        env.config = m_config.get();
        auto* page = new V2DashboardPage(env);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1200, 900)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(page->body(), kWaitMs);
        const QList<QWidget*> actions = page->makeActions(host.get());
        // Add, edit, view mode, refresh, more.
        QCOMPARE(actions.size(), 5);
        QWidget* refresh = actions.at(3);
        QTRY_COMPARE_WITH_TIMEOUT(fake().count("GET", QStringLiteral("/dashboard/stream")), 1,
                                  kWaitMs);
        QCOMPARE(page->body()->content(), DashboardBody::Content::compiling);
        QCOMPARE(page->stateText(), QStringLiteral("Compiling insights"));
        QVERIFY(!refresh->isEnabled());
        QCOMPARE(refresh->toolTip(), QStringLiteral("Refreshing…"));
        QTRY_VERIFY_WITH_TIMEOUT(!page->body()->isStreaming(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(refresh->isEnabled(), kWaitMs);
        QCOMPARE(refresh->toolTip(), QStringLiteral("Refresh dashboard"));
        QCOMPARE(page->body()->content(), DashboardBody::Content::cards);
        QCOMPARE(page->body()->visibleIds(),
                 (QStringList{"analytics_week", "conversations_recent", "tasks_due"}));
        qDeleteAll(actions);
    }

    // Session states of the page.
    void sessionFailuresShowTheirText_data()
    {
        QTest::addColumn<bool>("throws");
        QTest::addColumn<QString>("text");
        QTest::newRow("no context at all") << false << "Unable to load session";
        QTest::newRow("reading fails") << true << "me failed";
    }
    void sessionFailuresShowTheirText()
    {
        QFETCH(bool, throws);
        QFETCH(QString, text);
        DashboardEnvironment env;
        env.cachedSession = [] { return std::optional<SessionContext>(); };
        env.fetchSession = [throws]() -> QCoro::Task<std::optional<SessionContext>> {
            if (throws) {
                throw std::runtime_error("me failed");
            }
            co_return std::nullopt;
        };
        auto* page = new V2DashboardPage(env);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(900, 700)));
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), DashboardPageTest::kWaitMs);
        QVERIFY(!page->body());
        QCOMPARE(page->stateText(), text);
    }

    // The permission filter, the saved order and the hidden shapes.
    void cardsAreFilteredAndOrdered_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<bool>("withConfig");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("owner sees the tasks card")
            << "owner" << false
            << QStringList{"analytics_week", "conversations_recent", "tasks_due", "news_feed"};
        QTest::newRow("member without task_view sees no tasks card")
            << "member" << false
            << QStringList{"analytics_week", "conversations_recent", "news_feed"};
        QTest::newRow("member without analytics_access sees no analytics card")
            << "member without analytics" << false
            << QStringList{"conversations_recent", "tasks_due", "news_feed"};
        QTest::newRow("loaded config: saved order, hidden shape gone, unplaced last")
            << "none" << true << QStringList{"news_feed", "tasks_due", "analytics_week"};
    }
    void cardsAreFilteredAndOrdered()
    {
        QFETCH(QString, context);
        QFETCH(bool, withConfig);
        QFETCH(QStringList, expected);
        fake().on(
            "GET", QStringLiteral("/dashboard/stream"),
            DashboardPageTest::stream(
                update("tasks_due", "Tasks", DashboardTest::rows(1), "s-tasks") +
                update("news_feed", "News", DashboardTest::rows(1), "s-news") +
                update("conversations_recent", "Chats", DashboardTest::rows(1), "s-chats") +
                update("analytics_week", "Analytics", DashboardTest::rows(1), "s-analytics")));
        if (withConfig) {
            replyConfig(
                ordered_json::array({{{"shapeId", "s-news"}, {"order", 0}},
                                     {{"shapeId", "s-tasks"}, {"order", 1}},
                                     {{"shapeId", "s-chats"}, {"order", 2}, {"hidden", true}}}));
        }
        registerOrchestrator();
        HomeContextBridge::Fields fields;
        fields.hasOwnWorkspace = context == u"owner";
        if (context.startsWith(u"member")) {
            const bool analytics = context == u"member";
            const SessionTeamMembership member = DashboardPageTest::membership(
                {{"task_view", !analytics}, {"analytics_access", analytics}});
            fields.hasTeamMemberships = true;
            fields.activeMembership = member;
            fields.permissions =
                std::make_shared<const TeamMemberPermissions>(member.permissions());
        }
        auto stage = open(context == u"none" ? nullptr : &fields);
        QVERIFY(stage->host);
        if (withConfig) {
            QTRY_VERIFY_WITH_TIMEOUT(m_config->isLoaded(), DashboardPageTest::kWaitMs);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!stage->body->isStreaming(), DashboardPageTest::kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(stage->body->visibleIds(), expected, DashboardPageTest::kWaitMs);
    }

    // A failed stream: the reporting text, then the delivered or queued text; a second failure
    // sends no second report; a clean stream clears the message.
    void streamFailureIsReportedOnce_data()
    {
        QTest::addColumn<bool>("notified");
        QTest::addColumn<QString>("text");
        QTest::newRow("delivered") << true << DashboardFailureCopy::delivered();
        QTest::newRow("queued") << false << DashboardFailureCopy::queued();
    }
    void streamFailureIsReportedOnce()
    {
        QFETCH(bool, notified);
        QFETCH(QString, text);
        fake().on("POST", QStringLiteral("/diagnostics/client-failure"),
                  Reply::json({{"data", {{"notified", notified}}}}).withDelay(150ms));
        fake().on("GET", QStringLiteral("/dashboard/stream"), Reply::empty(500));
        registerOrchestrator();
        auto stage = open();
        DashboardBody* body = stage->body;
        QTRY_COMPARE_WITH_TIMEOUT(body->error(),
                                  std::optional<QString>(DashboardFailureCopy::reporting()),
                                  DashboardPageTest::kWaitMs);
        QCOMPARE(body->content(), DashboardBody::Content::error);
        QTRY_COMPARE_WITH_TIMEOUT(body->error(), std::optional<QString>(text),
                                  DashboardPageTest::kWaitMs);
        QCOMPARE(diagnosticsPosts(), 1);
        const ordered_json report =
            fake().requestsTo("POST", QStringLiteral("/diagnostics/client-failure")).first().json();
        QVERIFY(!QString::fromStdString(report.dump()).contains(QStringLiteral("Bearer")));
        // The second failure: a manual refresh fails again, within the cooldown.
        TestAwait::awaitTask(body->refreshWidgets());
        QTRY_VERIFY_WITH_TIMEOUT(body->error().has_value() && !body->isReporting(),
                                 DashboardPageTest::kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(fake().count("GET", QStringLiteral("/dashboard/stream")), 2,
                                  DashboardPageTest::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_orchestrator->isStreaming(), DashboardPageTest::kWaitMs);
        QCOMPARE(diagnosticsPosts(), 1);
        // A clean stream clears the message and shows the cards.
        fake().on("GET", QStringLiteral("/dashboard/stream"),
                  DashboardPageTest::stream(update("news_feed", "News", DashboardTest::rows(1))));
        TestAwait::awaitTask(body->refreshWidgets());
        QTRY_COMPARE_WITH_TIMEOUT(body->content(), DashboardBody::Content::cards,
                                  DashboardPageTest::kWaitMs);
        QVERIFY(!body->error());
        // A report of the second failure would have gone out before this stream was asked for.
        QCOMPARE(diagnosticsPosts(), 1);
    }

    // The snapshot: one module per visible card, keyed by shape id (else id), with the rows
    // plus the remainder as item count, replaced as cards come and go.
    void screenContextHoldsTheVisibleCards()
    {
        ordered_json withRemainder = DashboardTest::rows(2);
        withRemainder["previewRemainder"] = 5;
        fake().on("GET", QStringLiteral("/dashboard/stream"),
                  DashboardPageTest::stream(
                      update("news_feed", "News", withRemainder, "s-news", "Three mentions") +
                      update("tasks_due", "Tasks", DashboardTest::rows(1)) +
                      update("money_cash", "Cash", ordered_json{{"area", "money"}})));
        registerOrchestrator();
        auto stage = open();
        QTRY_VERIFY_WITH_TIMEOUT(!stage->body->isStreaming(), DashboardPageTest::kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(stage->body->visibleIds().size(), 2, DashboardPageTest::kWaitMs);
        const std::optional<ScreenSnapshot> snapshot =
            ScreenContextRegistry::dashboard().snapshot();
        QVERIFY(snapshot);
        QCOMPARE(snapshot->source(), QStringLiteral("dashboard"));
        QCOMPARE(snapshot->modules().size(), 2);
        QCOMPARE(snapshot->modules().at(0).moduleId(), QStringLiteral("tasks_due"));
        QCOMPARE(snapshot->modules().at(1).moduleId(), QStringLiteral("s-news"));
        QCOMPARE(snapshot->modules().at(1).itemCount(), 7);
        QCOMPARE(snapshot->modules().at(1).summary(),
                 std::optional<QString>(QStringLiteral("Three mentions")));
        // A card without content ("money_cash") is held but not shown nor in the snapshot.
        QVERIFY(stage->body->widgetIds().contains(QStringLiteral("money_cash")));
        TestAwait::awaitTask(
            stage->body->onTileDismiss(stage->body->visibleWidgets().at(0), false));
        QCOMPARE(ScreenContextRegistry::dashboard().snapshot()->modules().size(), 1);
        stage.reset();
        QVERIFY(!ScreenContextRegistry::dashboard().snapshot());
    }

    // Drag and drop within an area and across areas, and a refused save.
    void dragReordersWithinItsArea()
    {
        replyConfig(ordered_json::array({{{"shapeId", "s-a"}, {"order", 0}},
                                         {{"shapeId", "s-b"}, {"order", 1}},
                                         {{"shapeId", "s-c"}, {"order", 2}},
                                         {{"shapeId", "s-m"}, {"order", 3}}}));
        fake().on("PATCH", QStringLiteral("/dashboard/config"),
                  Reply::json({{"customizations",
                                ordered_json::array({{{"shapeId", "s-c"}, {"order", 0}},
                                                     {{"shapeId", "s-a"}, {"order", 1}},
                                                     {{"shapeId", "s-b"}, {"order", 2}},
                                                     {{"shapeId", "s-m"}, {"order", 3}}})}}));
        ordered_json money = DashboardTest::rows(1);
        money["area"] = "money";
        fake().on("GET", QStringLiteral("/dashboard/stream"),
                  DashboardPageTest::stream(
                      update("tasks_due", "A", DashboardTest::rows(1), "s-a") +
                      update("news_feed", "B", DashboardTest::rows(1), "s-b") +
                      update("conversations_recent", "C", DashboardTest::rows(1), "s-c") +
                      update("money_cash", "M", money, "s-m")));
        registerOrchestrator();
        HomeContextBridge::Fields owner;
        owner.hasOwnWorkspace = true;
        auto stage = open(&owner);
        DashboardBody* body = stage->body;
        body->setViewMode(DashboardViewMode::grid);
        QTRY_VERIFY_WITH_TIMEOUT(m_config->isLoaded(), DashboardPageTest::kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(
            body->visibleIds(),
            (QStringList{"tasks_due", "news_feed", "conversations_recent", "money_cash"}),
            DashboardPageTest::kWaitMs);
        QCOMPARE(body->sectionLabels(), QStringList{QStringLiteral("Money")});
        // The third card onto the first lands first; the whole order is saved.
        TestAwait::awaitTask(
            body->dropCard(QStringLiteral("conversations_recent"), QStringLiteral("tasks_due")));
        QCOMPARE(body->visibleIds(),
                 (QStringList{"conversations_recent", "tasks_due", "news_feed", "money_cash"}));
        const auto patches = fake().requestsTo("PATCH", QStringLiteral("/dashboard/config"));
        QCOMPARE(patches.size(), 1);
        QCOMPARE(patches.first().json().at("customizations").at(0).at("shapeId").get<std::string>(),
                 std::string("s-c"));
        // The first onto the third lands second (just before the card it was dropped on).
        TestAwait::awaitTask(
            body->dropCard(QStringLiteral("conversations_recent"), QStringLiteral("news_feed")));
        QCOMPARE(body->visibleIds(),
                 (QStringList{"tasks_due", "conversations_recent", "news_feed", "money_cash"}));
        // Across areas: the message and no save.
        TestAwait::awaitTask(
            body->dropCard(QStringLiteral("money_cash"), QStringLiteral("tasks_due")));
        QCOMPARE(body->snackText(), QStringLiteral("Tiles reorder within their own section"));
        QCOMPARE(fake().count("PATCH", QStringLiteral("/dashboard/config")), 2);
        QCOMPARE(body->visibleIds(),
                 (QStringList{"tasks_due", "conversations_recent", "news_feed", "money_cash"}));
        // A refused save: the configuration's message and a redraw from the orchestrator.
        fake().on("PATCH", QStringLiteral("/dashboard/config"),
                  Reply::json({{"message", "Layout is locked"}}, 409));
        TestAwait::awaitTask(
            body->dropCard(QStringLiteral("news_feed"), QStringLiteral("tasks_due")));
        QTRY_VERIFY_WITH_TIMEOUT(!body->snackText().isEmpty() &&
                                     body->snackText() !=
                                         QStringLiteral("Tiles reorder within their own section"),
                                 DashboardPageTest::kWaitMs);
        // The redraw shows the last order the service confirmed (its reply to the saves above).
        QTRY_COMPARE_WITH_TIMEOUT(
            body->visibleIds(),
            (QStringList{"conversations_recent", "tasks_due", "news_feed", "money_cash"}),
            DashboardPageTest::kWaitMs);
    }

    // Resync posts the shape's resync, refreshes the module and clears the overlay after a 500.
    void resyncClearsItsOverlayEvenAfterAFailure()
    {
        ordered_json meta = DashboardTest::rows(1);
        meta["supportsResync"] = true;
        fake().on("GET", QStringLiteral("/dashboard/stream"),
                  DashboardPageTest::stream(update("news_feed", "News", meta, "shape/7")));
        fake().on("POST", QStringLiteral("/dashboard/widgets/shape%2F7/resync"), Reply::empty(500));
        fake().on("GET", QStringLiteral("/dashboard/refresh/news_feed"),
                  DashboardPageTest::stream(update("news_feed", "News again", meta, "shape/7")));
        registerOrchestrator();
        auto stage = open();
        DashboardBody* body = stage->body;
        QTRY_VERIFY_WITH_TIMEOUT(body->tileFor(QStringLiteral("news_feed")),
                                 DashboardPageTest::kWaitMs);
        WidgetTile* tile = body->tileFor(QStringLiteral("news_feed"));
        QVERIFY(tile->moreMenuLabels().contains(QStringLiteral("Refresh widget")));
        tile->chooseMoreMenuEntry(QStringLiteral("Refresh widget"));
        QVERIFY(body->refreshingIds().contains(QStringLiteral("news_feed")));
        QVERIFY(body->tileFor(QStringLiteral("news_feed"))->params().isRefreshing);
        QTRY_VERIFY_WITH_TIMEOUT(body->refreshingIds().isEmpty(), DashboardPageTest::kWaitMs);
        QCOMPARE(fake().count("POST", QStringLiteral("/dashboard/widgets/shape%2F7/resync")), 1);
        QCOMPARE(fake().count("GET", QStringLiteral("/dashboard/refresh/news_feed")), 1);
        QVERIFY(!body->tileFor(QStringLiteral("news_feed"))->params().isRefreshing);
    }

    // Only playable rows play; a second row replaces the first, whose late answer is dropped;
    // an address that is not http(s) is refused.
    void audioPlaysOnlyPlayableWebAddresses()
    {
        ordered_json meta{
            {"supportedSizes", {"medium"}},
            {"previewItems",
             ordered_json::array(
                 {{{"id", "d1"}, {"title", "Monday"}, {"meta", {{"audioPlayable", true}}}},
                  {{"id", "d2"}, {"title", "Tuesday"}, {"meta", {{"audioPlayable", true}}}},
                  {{"id", "d3"}, {"title", "Wednesday"}, {"meta", {{"audioPlayable", true}}}},
                  {{"id", "p"}, {"title", "Plain"}}})}};
        fake().on("GET", QStringLiteral("/dashboard/stream"),
                  DashboardPageTest::stream(update("digest_daily", "Digests", meta)));
        fake().on("POST", QStringLiteral("/digest/d1/audio"),
                  Reply::json({{"data", {{"audioUrl", "https://cdn.example.com/d1.mp3"}}}})
                      .withDelay(400ms));
        fake().on("POST", QStringLiteral("/digest/d2/audio"),
                  Reply::json({{"data", {{"audioUrl", "https://cdn.example.com/d2.mp3"}}}}));
        fake().on("POST", QStringLiteral("/digest/d3/audio"),
                  Reply::json({{"data", {{"audioUrl", "file:///etc/passwd"}}}}));
        registerOrchestrator();
        auto stage = open();
        DashboardBody* body = stage->body;
        QTRY_VERIFY_WITH_TIMEOUT(body->tileFor(QStringLiteral("digest_daily")),
                                 DashboardPageTest::kWaitMs);
        const QList<HomeWidgetPreviewItem> items =
            HomeWidgetPreview::previewItems(body->visibleWidgets().first());
        // A row that is not playable does nothing.
        TestAwait::awaitTask(body->toggleAudio(items.at(3)));
        QVERIFY(!body->playingItemId());
        QCOMPARE(fake().count("POST", QStringLiteral("/digest/p/audio")), 0);
        // The first starts loading; the second overtakes it; the first answer is dropped.
        auto first = body->toggleAudio(items.at(0));
        QCOMPARE(body->playingItemId(), std::optional<QString>(QStringLiteral("d1")));
        QVERIFY(body->isAudioLoading());
        TestAwait::awaitTask(body->toggleAudio(items.at(1)));
        QCOMPARE(body->playingItemId(), std::optional<QString>(QStringLiteral("d2")));
        QVERIFY(!body->isAudioLoading());
        QTRY_COMPARE_WITH_TIMEOUT(fake().count("POST", QStringLiteral("/digest/d1/audio")), 1,
                                  DashboardPageTest::kWaitMs);
        // Once the first press has ended, its late answer has been read.
        TestAwait::awaitTask(std::move(first));
        QCOMPARE(stage->playerSources,
                 QStringList{QStringLiteral("https://cdn.example.com/d2.mp3")});
        QVERIFY(body->isAudioPlaying());
        // The tile shows the strip of the playing row.
        QTRY_VERIFY_WITH_TIMEOUT(
            body->tileFor(QStringLiteral("digest_daily"))->showsProgressStrip(),
            DashboardPageTest::kWaitMs);
        // A second press on the loaded row pauses.
        TestAwait::awaitTask(body->toggleAudio(items.at(1)));
        QVERIFY(!body->isAudioPlaying());
        // A file address is refused: nothing plays and no row stays loaded.
        TestAwait::awaitTask(body->toggleAudio(items.at(2)));
        QVERIFY(!body->playingItemId());
        QVERIFY(!body->player());
        QCOMPARE(stage->playerSources.size(), 1);
    }

    // Rows, web links and in-app routes.
    void routesOpenInTheirPlace()
    {
        fake().on("GET", QStringLiteral("/dashboard/stream"), DashboardPageTest::stream({}));
        registerOrchestrator();
        auto stage = open();
        stage->body->openRoute(QStringLiteral("https://example.com/a"));
        stage->body->openRoute(QStringLiteral("/tasks/7"));
        stage->body->openRoute(QString());
        stage->body->openRoute(QStringLiteral("javascript:alert(1)"));
        QCOMPARE(stage->opened, QList<QUrl>{QUrl(QStringLiteral("https://example.com/a"))});
        QCOMPARE(stage->pushed, (QStringList{"/tasks/7", "javascript:alert(1)"}));
        QTRY_COMPARE_WITH_TIMEOUT(stage->body->content(), DashboardBody::Content::empty,
                                  DashboardPageTest::kWaitMs);
    }

    // An update of a card scrolled out of view is applied all the same: once the card scrolls
    // in, its tile shows the new rows, in the grid and in the list.
    void anUpdateOffScreenShowsWhenScrolledIn_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("list") << "list";
        QTest::newRow("grid") << "grid";
    }
    void anUpdateOffScreenShowsWhenScrolledIn()
    {
        using namespace DashboardPageTest;
        QFETCH(QString, stored);
        PreferencesStore::instance().setString(DashboardViewModes::preferenceKey(), stored);
        QByteArray first;
        for (const QString& module : kModules) {
            const QByteArray id = module.toUtf8();
            first += update(id.constData(), id.constData(), DashboardTest::rows(2));
        }
        const QString last = QStringLiteral("digest_daily");
        fake().on(
            "GET", QStringLiteral("/dashboard/stream"),
            Reply::stream(
                {{first, 0ms},
                 {update("digest_daily", "digest_daily", DashboardTest::rows(5, "later")), 900ms},
                 {QByteArray("event: complete\ndata: {}\n\n"), 0ms}},
                200, "text/event-stream"));
        registerOrchestrator();
        auto stage = open(nullptr, QSize(1000, 200));
        DashboardBody* body = stage->body;
        QTRY_COMPARE_WITH_TIMEOUT(body->visibleIds().size(), kModules.size(), kWaitMs);
        QCOMPARE(body->visibleIds().last(), last);
        const auto shown = [body, last]() -> QWidget* { return body->tileFor(last); };
        QTRY_VERIFY_WITH_TIMEOUT(shown() && shown()->isVisible(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(shown()->visibleRegion().isEmpty(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!body->isStreaming(), kWaitMs);
        QWidget* target = shown();
        QVERIFY(target->visibleRegion().isEmpty());

        QScrollArea* scroll = nullptr;
        for (QWidget* up = target->parentWidget(); up && !scroll; up = up->parentWidget()) {
            scroll = qobject_cast<QScrollArea*>(up);
        }
        QVERIFY(scroll);
        scroll->ensureWidgetVisible(target);
        QTRY_VERIFY_WITH_TIMEOUT(!shown()->visibleRegion().isEmpty(), kWaitMs);
        auto* tile = qobject_cast<WidgetTile*>(shown());
        QVERIFY(tile);
        QVERIFY(!tile->shownRowIds().isEmpty());
        for (const QString& row : tile->shownRowIds()) {
            QVERIFY2(row.startsWith(QLatin1String("later-")), qPrintable(row));
        }
    }

    // A list of cards longer than the window scrolls under the theme's thin bar, light and dark:
    // no arrow buttons and no groove, only the rounded handle on the page's own ground, which
    // shows at both ends of the track.
    void longListScrollsUnderTheThemedBar_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void longListScrollsUnderTheThemedBar()
    {
        using namespace DashboardPageTest;
        QFETCH(bool, dark);
        QByteArray events;
        for (const QString& module : kModules) {
            const QByteArray id = module.toUtf8();
            events += update(id.constData(), id.constData(), DashboardTest::rows(3));
        }
        fake().on("GET", QStringLiteral("/dashboard/stream"), stream(events));
        registerOrchestrator();
        auto stage = open(nullptr, QSize(1000, 500));
        AppTheme::setScopeTheme(stage->host.get(),
                                dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        DashboardBody* body = stage->body;
        QTRY_COMPARE_WITH_TIMEOUT(body->visibleIds().size(), kModules.size(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!body->isStreaming(), kWaitMs);
        QWidget* tile = body->tileFor(kModules.first());
        QVERIFY(tile);
        QScrollArea* scroll = nullptr;
        for (QWidget* up = tile->parentWidget(); up && !scroll; up = up->parentWidget()) {
            scroll = qobject_cast<QScrollArea*>(up);
        }
        QVERIFY(scroll);
        auto* bar = qobject_cast<ThemedScrollBar*>(scroll->verticalScrollBar());
        QVERIFY(bar);
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), kWaitMs);
        // The handle in the middle of the track, clear of both ends.
        bar->setValue(bar->maximum() / 2);
        const QImage shot = stage->host->grab().toImage();
        const QRect onWindow(bar->mapTo(stage->host.get(), QPoint(0, 0)), bar->size());
        const QRectF handle = bar->handleRect().translated(onWindow.topLeft());
        QVERIFY(handle.top() > onWindow.top() + 12 && handle.bottom() < onWindow.bottom() - 12);
        const int x = onWindow.center().x();
        const QRgb ground = AppTheme::bg(body).rgb();
        for (const int y :
             {onWindow.top() + 1, onWindow.top() + 12, int(handle.top()) - 4,
              int(handle.bottom()) + 4, onWindow.bottom() - 12, onWindow.bottom() - 1}) {
            QCOMPARE(shot.pixel(x, y), ground);
        }
        QVERIFY(shot.pixel(x, int(handle.center().y())) != ground);
        QCOMPARE(shot.pixel(onWindow.left() + 1, int(handle.center().y())), ground);
    }

    // The view mode is kept in the preferences; the grid has 1, 2 or 3 columns by width.
    void viewModeAndColumns_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("grid at 639") << "grid" << 639 << 1;
        QTest::newRow("grid at 640") << "grid" << 640 << 2;
        QTest::newRow("grid at 999") << "grid" << 999 << 2;
        QTest::newRow("grid at 1000") << "grid" << 1000 << 3;
        QTest::newRow("list at 1400") << "list" << 1400 << 1;
        QTest::newRow("unknown text opens the briefing") << "tiles" << 1400 << 1;
    }
    void viewModeAndColumns()
    {
        QFETCH(QString, stored);
        QFETCH(int, width);
        QFETCH(int, columns);
        PreferencesStore::instance().setString(DashboardViewModes::preferenceKey(), stored);
        fake().on("GET", QStringLiteral("/dashboard/stream"),
                  DashboardPageTest::stream(update("news_feed", "News", DashboardTest::rows(1)) +
                                            update("tasks_due", "Tasks", DashboardTest::rows(1))));
        registerOrchestrator();
        auto stage = open(nullptr, QSize(width + 20, 800));
        DashboardBody* body = stage->body;
        QCOMPARE(body->viewMode(), DashboardViewModes::fromStored(stored));
        QTRY_COMPARE_WITH_TIMEOUT(body->content(), DashboardBody::Content::cards,
                                  DashboardPageTest::kWaitMs);
        if (body->viewMode() == DashboardViewMode::briefing) {
            // The briefing view in place of the grid: its rows, no tiles.
            QTRY_COMPARE_WITH_TIMEOUT(body->briefingView()->railCardIds().size(), 2,
                                      DashboardPageTest::kWaitMs);
            QVERIFY(body->briefingView()->isVisible());
            QVERIFY(!body->tileFor(QStringLiteral("news_feed")));
            return;
        }
        // The width is the scroll area's, whether its scroll bar shows or not; size it exactly.
        auto* scroll = body->findChild<QScrollArea*>();
        stage->host->resize(width + (stage->host->width() - scroll->width()), 800);
        QTRY_COMPARE_WITH_TIMEOUT(scroll->width(), width, DashboardPageTest::kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(body->columnCount(), columns, DashboardPageTest::kWaitMs);
        // The columns share the grid's whole width, 24 px in from each side and apart.
        const int gridWidth = scroll->widget()->width();
        const double column =
            (std::min(gridWidth - 48.0, body->viewMode() == DashboardViewMode::grid
                                            ? gridWidth - 48.0
                                            : DashboardBody::kListMaxWidth) -
             24.0 * (columns - 1)) /
            columns;
        int left = gridWidth;
        for (const char* id : {"news_feed", "tasks_due"}) {
            QWidget* tile = body->tileFor(QString::fromLatin1(id));
            QVERIFY(tile);
            const QRect cell(tile->mapTo(scroll->widget(), QPoint(0, 0)), tile->size());
            QCOMPARE(cell.width(), int(column));
            left = std::min(left, cell.left());
            if (body->viewMode() != DashboardViewMode::grid) {
                QVERIFY(std::abs(cell.center().x() - gridWidth / 2) <= 1);
            }
        }
        if (body->viewMode() == DashboardViewMode::grid) {
            QCOMPARE(left, 24);
        }
        body->setViewMode(DashboardViewMode::list);
        QCOMPARE(PreferencesStore::instance().getString(DashboardViewModes::preferenceKey()),
                 std::optional<QString>(QStringLiteral("list")));
    }
};

KELD_TEST(TestV2DashboardPage);
#include "tst_v2_dashboard_page.moc"
