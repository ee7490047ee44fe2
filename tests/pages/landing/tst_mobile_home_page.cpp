#include "support/await_task.h"
#include "support/fake_service.h"
#include "support/loopback_service_host.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"
#include "mobile_home_test_support.h"

#include "pages/landing/leader/mobile_home_page.h"
#include "pages/landing/leader/mobile_home_rules.h"
#include "services/app_wide/service_locator.h"
#include "services/app_wide/widget_failure_bus.h"
#include "services/platform/app_version.h"
#include "services/rest/diagnostics/diagnostics_reporter.h"
#include "services/stores/memory_secure_store.h"
#include "services/stores/preferences_store.h"
#include "services/stores/session_keys.h"
#include "state/dashboard/widget_orchestrator.h"
#include "state/dashboard_config_view_model.h"
#include "state/floating_composer_metrics.h"
#include "state/floating_composer_session.h"
#include "state/home_conversation_loader.h"
#include "theme/ui/mobile_rail_tile.h"
#include "theme/ui/toast_log.h"
#include "widgets/home/home_context_bridge.h"
#include "widgets/home_v2/mobile_widget_carousel.h"
#include "widgets/suggestion_chip_pill.h"

#include <QTemporaryDir>
#include "theme/ui/window_caption_metrics.h"

#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <memory>

using namespace std::chrono_literals;
using nlohmann::ordered_json;
using Reply = FakeService::Reply;
using MobileHomeTest::moduleUpdate;
using MobileHomeTest::streamOf;

namespace {

constexpr int kWaitMs = 4000;

SessionTeamMembership membership(const ordered_json& permissions)
{
    return SessionTeamMembership::fromJson(ordered_json{{"leaderId", "lead-1"},
                                                        {"leaderName", "Asha Rao"},
                                                        {"leaderEmail", "asha@example.com"},
                                                        {"role", "member"},
                                                        {"isPrimary", true},
                                                        {"permissions", permissions}});
}

// A home page inside a bridge inside a window, as the narrow home shows it.
struct MobileHomeStage {
    std::unique_ptr<OverlayHost> host;
    MobileHomePage* page = nullptr;
    QStringList pushed;
    QStringList went;
    QList<QUrl> opened;
    QList<QList<std::pair<QString, QString>>> reorderTitles;
    bool reorderAnswer = false;
    int catalogOpened = 0;
};

} // namespace

class TestMobileHomePage final : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LoopbackServiceHost> m_service;
    std::unique_ptr<DashboardConfigViewModel> m_config;
    std::unique_ptr<FloatingComposerSession> m_composer;
    WidgetOrchestrator* m_orchestrator = nullptr;

    FakeService& fake() { return m_service->fake; }

    void registerOrchestrator()
    {
        auto orchestrator = MobileHomeTest::makeOrchestrator();
        m_orchestrator = orchestrator.get();
        ServiceLocator::instance().setWidgetOrchestrator(std::move(orchestrator));
    }

    // `bridge` null: the page sits without a home context.
    std::unique_ptr<MobileHomeStage> open(MobileHomePage::Inputs inputs = {},
                                          const HomeContextBridge::Fields* bridge = nullptr,
                                          bool expanded = false)
    {
        auto stage = std::make_unique<MobileHomeStage>();
        MobileHomeStage* s = stage.get();
        MobileHomePage::Environment env;
        env.controller =
            MobileHomeTest::controllerFor(DashboardController::Surface::narrowHome, m_config.get());
        if (inputs.conversationId) {
            env.conversation = std::make_shared<HomeConversationLoader>();
        }
        env.push = [s](const QString& location) { s->pushed.append(location); };
        env.go = [s](const QString& location) { s->went.append(location); };
        env.openUrl = [s](const QUrl& url) {
            s->opened.append(url);
            return true;
        };
        env.config = m_config.get();
        env.composer = m_composer.get();
        env.user = MobileHomeTest::sampleUser;
        env.session = [] { return std::optional<SessionContext>(); };
        env.expanded = [expanded] { return expanded; };
        env.openReorderSheet = [s](QWidget*, std::function<void()>,
                                   QList<std::pair<QString, QString>> titles) -> QCoro::Task<bool> {
            s->reorderTitles.append(titles);
            co_return s->reorderAnswer;
        };
        env.openWidgetCatalog = [s](QWidget*, std::function<void()>) -> QCoro::Task<void> {
            ++s->catalogOpened;
            co_return;
        };
        QWidget* root = nullptr;
        if (bridge) {
            auto* holder = new HomeContextBridge(*bridge);
            s->page = new MobileHomePage(std::move(inputs), std::move(env), holder);
            holder->layout()->addWidget(s->page);
            root = holder;
        } else {
            s->page = new MobileHomePage(std::move(inputs), std::move(env));
            root = s->page;
        }
        s->host.reset(openOverlayWindow(root, QSize(420, 860)));
        return stage;
    }

    void replyConfig(const ordered_json& customizations, bool canEdit = true)
    {
        fake().on("GET", QStringLiteral("/dashboard/config"),
                  Reply::json({{"seedLayoutId", "seed"},
                               {"canEdit", canEdit},
                               {"customizations", customizations}}));
    }

    QList<FakeService::RecordedRequest> streamRequests()
    {
        return fake().requestsTo("GET", QStringLiteral("/dashboard/stream"));
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        PreferencesStore::instance().reloadFrom(m_dir->filePath(QStringLiteral("prefs.json")));
        auto store = std::make_unique<MemorySecureStore>();
        SecureStore::setInstance(std::move(store));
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
        m_config = std::make_unique<DashboardConfigViewModel>();
        m_composer = std::make_unique<FloatingComposerSession>();
        fake().on("POST", QStringLiteral("/diagnostics/client-failure"),
                  Reply::json({{"data", {{"notified", true}}}}));
        ToastLog::clear();
    }

    void cleanup()
    {
        ServiceLocator::instance().resetForTesting();
        ServiceLocator::setOrchestratorWaitLimitForTesting(0ms);
        m_orchestrator = nullptr;
        m_config.reset();
        m_composer.reset();
        m_service.reset();
        DiagnosticsReporter::resetForTesting();
        AppVersion::resetForTesting();
        FloatingComposerMetrics::instance().setHeight(0);
        ToastLog::clear();
    }

    // First load, the reload on streamed module data, permission filtering and ordering.
    void feedShowsPermittedCardsInOrder_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<bool>("withConfig");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no bridge: all cards, analytics then conversations first")
            << "none" << false
            << QStringList{"analytics_week", "conversations_recent", "tasks_due", "news_feed"};
        QTest::newRow("owner sees every card")
            << "owner" << false
            << QStringList{"analytics_week", "conversations_recent", "tasks_due", "news_feed"};
        QTest::newRow("member without task_view loses the tasks card")
            << "member" << false
            << QStringList{"analytics_week", "conversations_recent", "news_feed"};
        QTest::newRow("loaded config: saved order, hidden shape gone")
            << "none" << true << QStringList{"news_feed", "tasks_due", "analytics_week"};
    }
    void feedShowsPermittedCardsInOrder()
    {
        QFETCH(QString, context);
        QFETCH(bool, withConfig);
        QFETCH(QStringList, expected);
        fake().on("GET", QStringLiteral("/dashboard/stream"),
                  streamOf(moduleUpdate("tasks_due", "Tasks", "s-tasks") +
                           moduleUpdate("news_feed", "News", "s-news") +
                           moduleUpdate("conversations_recent", "Chats", "s-chats") +
                           moduleUpdate("analytics_week", "Analytics", "s-analytics")));
        if (withConfig) {
            replyConfig(
                ordered_json::array({{{"shapeId", "s-news"}, {"order", 0}},
                                     {{"shapeId", "s-tasks"}, {"order", 1}},
                                     {{"shapeId", "s-chats"}, {"order", 2}, {"hidden", true}}}));
        } else {
            fake().on("GET", QStringLiteral("/dashboard/config"), Reply::empty(500));
        }
        registerOrchestrator();
        HomeContextBridge::Fields fields;
        fields.hasOwnWorkspace = context == u"owner";
        const SessionTeamMembership member =
            membership({{"task_view", false}, {"analytics_access", true}});
        fields.hasTeamMemberships = context == u"member";
        if (context == u"member") {
            fields.activeMembership = member;
            fields.permissions =
                std::make_shared<const TeamMemberPermissions>(member.permissions());
        }
        auto stage = open({}, context == u"none" ? nullptr : &fields);
        QVERIFY(stage->host);
        // Held module data may answer the first load at once.
        QTRY_VERIFY_WITH_TIMEOUT(!stage->page->isLoading(), kWaitMs);
        // The first load answers the (empty) module data held; the stream's updates reload it.
        QTRY_COMPARE_WITH_TIMEOUT(stage->page->cardIds(), expected, kWaitMs);
        QCOMPARE(streamRequests().size(), 1);
        QVERIFY(stage->page->shouldShowCarousel());
        QCOMPARE(stage->page->carousel()->positionText(),
                 QStringLiteral("INSIGHTS  ·  1 / %1").arg(expected.size()));
    }

    // An empty first load ends the skeleton and fades the prompts in.
    void emptyFeedShowsPrompts()
    {
        fake().on("GET", QStringLiteral("/dashboard/stream"), streamOf({}));
        registerOrchestrator();
        auto stage = open();
        QTRY_VERIFY_WITH_TIMEOUT(!stage->page->isLoading(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!stage->page->isBackgroundFetching(), kWaitMs);
        QVERIFY(stage->page->showsEmptyFeed());
        QVERIFY(stage->page->shouldShowPrompts());
        QCOMPARE(stage->page->emptyHeadline(), QStringLiteral("Nothing on your radar yet."));
        QTRY_VERIFY_WITH_TIMEOUT(stage->page->promptSuggestions(), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(stage->page->promptsFade(), 1.0, kWaitMs);

        // Choosing a prompt fills the composer and sends nothing.
        const auto pills = stage->page->promptSuggestions()->pills();
        QCOMPARE(pills.size(), 4);
        QTest::mouseClick(pills.at(1), Qt::LeftButton);
        QCOMPARE(m_composer->draft(), QStringLiteral("What's my team doing?"));
        QVERIFY(fake().requestsTo("POST", QStringLiteral("/conversations")).isEmpty());
    }

    // The failure card: reporting, then delivered or queued; a clean fetch brings the cards back.
    void failureCardReportsAndRecovers_data()
    {
        QTest::addColumn<int>("reportStatus");
        QTest::addColumn<QString>("shown");
        QTest::newRow("report delivered") << 200 << MobileHomePage::deliveredText();
        QTest::newRow("report queued (service down)") << 500 << MobileHomePage::queuedText();
    }
    void failureCardReportsAndRecovers()
    {
        QFETCH(int, reportStatus);
        QFETCH(QString, shown);
        fake().clearRoutes();
        fake().on("POST", QStringLiteral("/diagnostics/client-failure"),
                  reportStatus == 200 ? Reply::json({{"data", {{"notified", true}}}})
                                      : Reply::empty(reportStatus));
        fake().on("GET", QStringLiteral("/dashboard/config"), Reply::empty(500));
        fake().on("GET", QStringLiteral("/dashboard/stream"),
                  QList<Reply>{Reply::json({{"message", "boom"}}, 500),
                               streamOf(moduleUpdate("news_feed", "News"))});
        registerOrchestrator();
        auto stage = open();
        QTRY_COMPARE_WITH_TIMEOUT(stage->page->failureMessage(), std::optional(shown), kWaitMs);
        QVERIFY(stage->page->showsFailureCard());
        QCOMPARE(fake().requestsTo("POST", QStringLiteral("/diagnostics/client-failure")).size(),
                 1);

        // Pull to refresh: the clean fetch clears the text at the next update.
        TestAwait::awaitTask(stage->page->onRefresh());
        QTRY_COMPARE_WITH_TIMEOUT(stage->page->failureMessage(), std::optional<QString>(), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(stage->page->cardIds(), QStringList{"news_feed"}, kWaitMs);
        QVERIFY(!stage->page->showsFailureCard());
    }

    // Without an orchestrator the full load fails once and is reported once.
    void missingOrchestratorShowsFailureCard()
    {
        fake().on("GET", QStringLiteral("/dashboard/config"), Reply::empty(500));
        auto stage = open();
        QTRY_COMPARE_WITH_TIMEOUT(stage->page->failureMessage(),
                                  std::optional(MobileHomePage::deliveredText()), kWaitMs);
        QVERIFY(!stage->page->isLoading());
        QVERIFY(stage->page->showsFailureCard());
        QCOMPARE(fake().requestsTo("POST", QStringLiteral("/diagnostics/client-failure")).size(),
                 1);
    }

    // Resync: POST for a card with a shape, then the module is read again in every case.
    void resyncPostsAndRereads_data()
    {
        QTest::addColumn<bool>("withShape");
        QTest::addColumn<int>("postStatus");
        QTest::addColumn<int>("posts");
        QTest::newRow("shape id: POST then re-read") << true << 200 << 1;
        QTest::newRow("failed POST: re-read anyway") << true << 500 << 1;
        QTest::newRow("no shape id: no POST, re-read") << false << 200 << 0;
    }
    void resyncPostsAndRereads()
    {
        QFETCH(bool, withShape);
        QFETCH(int, postStatus);
        QFETCH(int, posts);
        fake().on("GET", QStringLiteral("/dashboard/config"), Reply::empty(500));
        fake().on("GET", QStringLiteral("/dashboard/stream"),
                  streamOf(moduleUpdate("news_feed", "News", withShape ? "s/news" : nullptr, "h1",
                                        true)));
        fake().on("POST", QStringLiteral("/dashboard/widgets/s%2Fnews/resync"),
                  Reply::empty(postStatus));
        fake().on("GET", QStringLiteral("/dashboard/refresh/news_feed"),
                  streamOf(moduleUpdate("news_feed", "News again", withShape ? "s/news" : nullptr,
                                        "h2", true)));
        registerOrchestrator();
        auto stage = open();
        QTRY_COMPARE_WITH_TIMEOUT(stage->page->cardIds(), QStringList{"news_feed"}, kWaitMs);
        auto resync = stage->page->refreshWidget(stage->page->cards().first());
        QVERIFY(stage->page->resyncingIds().contains(QStringLiteral("news_feed")));
        TestAwait::awaitTask(std::move(resync));
        QVERIFY(stage->page->resyncingIds().isEmpty());
        QCOMPARE(
            fake().requestsTo("POST", QStringLiteral("/dashboard/widgets/s%2Fnews/resync")).size(),
            posts);
        QCOMPARE(fake().requestsTo("GET", QStringLiteral("/dashboard/refresh/news_feed")).size(),
                 1);
        QTRY_COMPARE_WITH_TIMEOUT(stage->page->cards().first().title(),
                                  QStringLiteral("News again"), kWaitMs);
    }

    // Dismiss fades the card for 300 ms, then removes it; the orchestrator remembers it.
    void dismissingTheLastCardBringsBackThePrompts()
    {
        fake().on("GET", QStringLiteral("/dashboard/config"), Reply::empty(500));
        fake().on("GET", QStringLiteral("/dashboard/stream"),
                  streamOf(moduleUpdate("news_feed", "News")));
        registerOrchestrator();
        auto stage = open();
        QTRY_COMPARE_WITH_TIMEOUT(stage->page->cardIds(), QStringList{"news_feed"}, kWaitMs);
        stage->page->dismissWidget(QStringLiteral("news_feed"), false);
        QVERIFY(stage->page->dismissingIds().contains(QStringLiteral("news_feed")));
        QCOMPARE(stage->page->cardIds(), QStringList{"news_feed"});
        QTRY_VERIFY_WITH_TIMEOUT(stage->page->cards().isEmpty(), 1000);
        QVERIFY(stage->page->dismissingIds().isEmpty());
        QCOMPARE(m_orchestrator->dismissedCount(), 1);
        QVERIFY(stage->page->showsEmptyFeed());
        QCOMPARE(stage->page->emptyHeadline(), QStringLiteral("All caught up."));
        QTRY_VERIFY_WITH_TIMEOUT(stage->page->promptSuggestions(), kWaitMs);
        // An unknown id does nothing.
        stage->page->dismissWidget(QStringLiteral("nope"), false);
        QVERIFY(stage->page->dismissingIds().isEmpty());
    }

    // Hide saves the hidden shape; a shape without an entry fails with a toast and a refresh.
    void hideSavesOrToastsAndRefreshes_data()
    {
        QTest::addColumn<bool>("known");
        QTest::newRow("known shape: PATCH hidden") << true;
        QTest::newRow("shape not in the config: toast and refresh") << false;
    }
    void hideSavesOrToastsAndRefreshes()
    {
        QFETCH(bool, known);
        replyConfig(known ? ordered_json::array({{{"shapeId", "s-news"}, {"order", 0}}})
                          : ordered_json::array());
        fake().on("PATCH", QStringLiteral("/dashboard/config"),
                  Reply::json({{"customizations",
                                {{{"shapeId", "s-news"}, {"order", 0}, {"hidden", true}}}}}));
        fake().on("GET", QStringLiteral("/dashboard/stream"),
                  streamOf(moduleUpdate("news_feed", "News", "s-news")));
        registerOrchestrator();
        auto stage = open();
        QTRY_COMPARE_WITH_TIMEOUT(stage->page->cardIds(), QStringList{"news_feed"}, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_config->isLoaded(), kWaitMs);
        const auto streamsBefore = streamRequests().size();
        stage->page->dismissWidget(QStringLiteral("news_feed"), true);
        QTRY_VERIFY_WITH_TIMEOUT(stage->page->cards().isEmpty(), 1000);
        QCOMPARE(m_orchestrator->dismissedCount(), 0);
        if (known) {
            QTRY_COMPARE_WITH_TIMEOUT(
                fake().requestsTo("PATCH", QStringLiteral("/dashboard/config")).size(), 1, kWaitMs);
            const auto body =
                fake().requestsTo("PATCH", QStringLiteral("/dashboard/config")).first().json();
            QCOMPARE(QString::fromStdString(body.dump()),
                     QStringLiteral(R"({"customizations":[{"shapeId":"s-news","size":"medium",)"
                                    R"("order":0,"hidden":true}]})"));
            QVERIFY(shownToastTitles().isEmpty());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(
                shownToastTitles().contains(QStringLiteral("Couldn't remove widget")), kWaitMs);
            QTRY_VERIFY_WITH_TIMEOUT(streamRequests().size() > streamsBefore, kWaitMs);
            QCOMPARE(streamRequests().last().query.queryItemValue(QStringLiteral("full")),
                     QStringLiteral("true"));
            QVERIFY(fake().requestsTo("PATCH", QStringLiteral("/dashboard/config")).isEmpty());
        }
    }

    // Reorder hands the shapes and titles shown; a saved order refreshes the cards.
    void reorderHandsShownTitlesAndRefreshesOnSave()
    {
        replyConfig(ordered_json::array(), true);
        fake().on("GET", QStringLiteral("/dashboard/stream"),
                  streamOf(moduleUpdate("news_feed", "News", "s-news") +
                           moduleUpdate("plain_card", "Plain")));
        registerOrchestrator();
        auto stage = open();
        QTRY_COMPARE_WITH_TIMEOUT(stage->page->cards().size(), 2, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(stage->page->canEditDashboard(), kWaitMs);
        // Every card tile offers the reorder.
        QVERIFY(bool(stage->page->carousel()->config().onReorder));
        stage->reorderAnswer = true;
        const auto before = streamRequests().size();
        TestAwait::awaitTask(stage->page->openReorderSheet());
        QCOMPARE(stage->reorderTitles.size(), 1);
        const QList<std::pair<QString, QString>> expected{
            {QStringLiteral("s-news"), QStringLiteral("News")}};
        QCOMPARE(stage->reorderTitles.first(), expected);
        QTRY_VERIFY_WITH_TIMEOUT(streamRequests().size() > before, kWaitMs);
    }

    void swipeActsOnlyAboveTheSpeed_data()
    {
        QTest::addColumn<double>("velocity");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<QStringList>("pushed");
        QTest::addColumn<QStringList>("went");
        QTest::newRow("right at 501 pushes the setup hub")
            << 501.0 << false << QStringList{"/setup-hub"} << QStringList{};
        QTest::newRow("right at 500 does nothing")
            << 500.0 << false << QStringList{} << QStringList{};
        QTest::newRow("left at 501 goes to the command centre")
            << -501.0 << false << QStringList{} << QStringList{"/unified-home/ccc"};
        QTest::newRow("left at 500 does nothing")
            << -500.0 << false << QStringList{} << QStringList{};
        QTest::newRow("expanded: no swipes") << 2000.0 << true << QStringList{} << QStringList{};
    }
    void swipeActsOnlyAboveTheSpeed()
    {
        QFETCH(double, velocity);
        QFETCH(bool, expanded);
        QFETCH(QStringList, pushed);
        QFETCH(QStringList, went);
        auto stage = open({}, nullptr, expanded);
        stage->page->handleSwipeEnd(velocity);
        QCOMPARE(stage->pushed, pushed);
        QCOMPARE(stage->went, went);
    }

    void cardTapAndRouteOpener_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("pushed");
        QTest::addColumn<int>("opened");
        QTest::newRow("drill layout wins") << "drill"
                                           << "" << QStringList{"/insight/lay-1?title=News"} << 0;
        QTest::newRow("action route") << "action"
                                      << "/goals" << QStringList{"/goals"} << 0;
        QTest::newRow("no route: only the orchestrator hears") << "none"
                                                               << "" << QStringList{} << 0;
        QTest::newRow("https opens the browser") << "open"
                                                 << "https://example.org/x" << QStringList{} << 1;
        QTest::newRow("a path is pushed") << "open"
                                          << "/goals" << QStringList{"/goals"} << 0;
        QTest::newRow("empty text does nothing") << "open"
                                                 << "" << QStringList{} << 0;
    }
    void cardTapAndRouteOpener()
    {
        QFETCH(QString, kind);
        QFETCH(QString, value);
        QFETCH(QStringList, pushed);
        QFETCH(int, opened);
        auto stage = open();
        if (kind == u"open") {
            stage->page->openRoute(value);
        } else {
            ordered_json data{{"title", "News"}, {"summary", "s"}};
            if (kind == u"drill") {
                data["metadata"] = {{"drillTarget", {{"layoutId", "lay-1"}}}};
                data["actionRoute"] = "/ignored";
            } else if (kind == u"action") {
                data["actionRoute"] = value.toStdString();
            }
            stage->page->onCardTap(MobileHomeTest::echoCard(QStringLiteral("news_feed"), data));
        }
        QCOMPARE(stage->pushed, pushed);
        QCOMPARE(stage->opened.size(), opened);
    }

    void rulesOfTheHomeScreen()
    {
        QCOMPARE(MobileHomeRules::feedBottomInset(false, 120), 112.0);
        QCOMPARE(MobileHomeRules::feedBottomInset(false, 0), 160.0);
        QCOMPARE(MobileHomeRules::feedBottomInset(false, 30), 40.0);
        QCOMPARE(MobileHomeRules::feedBottomInset(true, 120, 10), 170.0);
        QCOMPARE(MobileHomeRules::monogramScale(150), 0.6);
        QCOMPARE(MobileHomeRules::monogramOpacity(150, false), 0.3);
        QCOMPARE(MobileHomeRules::monogramOpacity(0, true), 0.0);
        const QString title26 = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
        QCOMPARE(MobileHomeRules::barTitle(title26),
                 QStringLiteral("abcdefghijklmnopqrstuvwxy..."));
        QCOMPARE(MobileHomeRules::barTitle(title26.left(25)), title26.left(25));
        QCOMPARE(MobileHomeRules::firstName(QStringLiteral("Ada Lovelace")),
                 std::optional(QStringLiteral("Ada")));
        QCOMPARE(MobileHomeRules::firstName(std::nullopt), std::optional<QString>());
        const QDateTime now(QDate(2025, 3, 10), QTime(12, 0));
        QCOMPARE(MobileHomeRules::createdText(now.addSecs(-3600), now),
                 QStringLiteral("Today at 11:00"));
        QCOMPARE(MobileHomeRules::createdText(QDateTime(QDate(2025, 3, 9), QTime(9, 5)), now),
                 QStringLiteral("Yesterday at 9:05"));
        QCOMPARE(MobileHomeRules::createdText(now.addDays(-3), now), QStringLiteral("3 days ago"));
        // Calendar days: late last evening is yesterday, though under 24 hours ago.
        QCOMPARE(MobileHomeRules::createdText(QDateTime(QDate(2025, 3, 9), QTime(23, 0)),
                                              QDateTime(QDate(2025, 3, 10), QTime(8, 0))),
                 QStringLiteral("Yesterday at 23:00"));
        QCOMPARE(MobileHomeRules::createdText(QDateTime(QDate(2025, 2, 4), QTime(8, 0)), now),
                 QStringLiteral("4/2/2025"));
        QCOMPARE(MobileHomeRules::createdText(std::nullopt, now), QStringLiteral("Unknown"));
        QCOMPARE(MobileHomeRules::backTarget(false, QStringLiteral("notifications")),
                 QStringLiteral("/notifications"));
        QCOMPARE(MobileHomeRules::backTarget(false, std::nullopt), QStringLiteral("/content"));
        QCOMPARE(MobileHomeRules::backTarget(true, QStringLiteral("notifications")),
                 QStringLiteral("/dashboard"));
    }

    void greetingFollowsMemberships()
    {
        auto plain = open();
        QVERIFY(plain->page->showsGreeting());
        QCOMPARE(plain->page->greetingName(), QStringLiteral("Ada"));
        QVERIFY(!plain->page->teamPill());

        HomeContextBridge::Fields fields;
        fields.hasTeamMemberships = true;
        fields.teamMemberships = std::make_shared<const SessionContext::Memberships>(
            SessionContext::Memberships{membership(ordered_json::object())});
        MobileHomePage::Inputs inputs;
        inputs.hasTeamMemberships = true;
        auto member = open(inputs, &fields);
        QVERIFY(!member->page->showsGreeting());
        QVERIFY(member->page->teamPill());
    }

    void setupRailStartsByEditRight_data()
    {
        QTest::addColumn<bool>("canEdit");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("cannot edit")
            << false << QStringList{"+ widget", "Decisions", "Goals", "Accounts", "More"};
        QTest::newRow("can edit") << true << QStringList{"Edit widgets", "+ widget", "Decisions",
                                                         "Goals",        "Accounts", "More"};
    }
    void setupRailStartsByEditRight()
    {
        QFETCH(bool, canEdit);
        QFETCH(QStringList, labels);
        replyConfig(ordered_json::array(), canEdit);
        auto stage = open();
        QTRY_VERIFY_WITH_TIMEOUT(m_config->isLoaded(), kWaitMs);
        QTest::mouseClick(stage->page->avatarGroup(), Qt::LeftButton);
        QVERIFY(stage->page->openRail());
        QTRY_COMPARE_WITH_TIMEOUT(stage->page->openRail()->progress(), 1.0, 1000);
        QStringList shown;
        for (auto* tile : stage->page->openRail()->tiles()) {
            shown.append(tile->label());
        }
        QCOMPARE(shown, labels);
        QCOMPARE(stage->page->openRail()->dividerCount(), 1);

        // "More" leads to the setup hub once the rail has slid out.
        QTest::mouseClick(stage->page->openRail()->tiles().last(), Qt::LeftButton);
        QCOMPARE(stage->pushed, QStringList{});
        QTRY_COMPARE_WITH_TIMEOUT(stage->pushed, QStringList{"/setup-hub"}, 1000);
        QTRY_VERIFY_WITH_TIMEOUT(!stage->page->openRail(), 1000);
    }

    void inboxRailListsInboxDestinations()
    {
        auto stage = open();
        // The button ends before the window's caption buttons in the top right corner.
        QWidget* inbox = stage->page->inboxButton();
        const int right = inbox->mapTo(stage->page, QPoint(inbox->width(), 0)).x();
        QVERIFY2(right <= stage->page->width() - WindowCaptionMetrics::kButtonsWidth,
                 qPrintable(QString::number(right)));
        QTest::mouseClick(stage->page->inboxButton(), Qt::LeftButton);
        auto* rail = stage->page->openRail();
        QVERIFY(rail);
        QTRY_COMPARE_WITH_TIMEOUT(rail->progress(), 1.0, 1000);
        QVERIFY(!rail->isFromLeft());
        QStringList shown;
        for (auto* tile : rail->tiles()) {
            shown.append(tile->label());
        }
        QCOMPARE(shown, (QStringList{"Alerts", "Approvals", "Amplify", "Developments", "System",
                                     "Chats", "More"}));
        QCOMPARE(rail->dividerCount(), 2);
        QTest::mouseClick(rail->tiles().last(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(stage->went, QStringList{"/unified-home/ccc"}, 1000);
    }

    void conversationModeShowsTitleAndBack()
    {
        fake().on("GET", QStringLiteral("/conversations/c-1"), Reply::empty(404));
        MobileHomePage::Inputs inputs;
        inputs.conversationId = QStringLiteral("c-1");
        inputs.from = QStringLiteral("notifications");
        auto stage = open(inputs);
        QVERIFY(stage->page->chatWidget());
        QCOMPARE(stage->page->chatWidget()->options().chatContext, ChatContext::conversation);
        QCOMPARE(stage->page->chatWidget()->options().hintText,
                 QStringLiteral("Tell me what to do..."));
        QCOMPARE(stage->page->barTitleText(), QStringLiteral("Chat"));
        QCOMPARE(stage->page->detailsSourceText(), QStringLiteral("Source: Direct message"));
        QCOMPARE(stage->page->detailsCreatedText(), QStringLiteral("Created: Unknown"));
        QVERIFY(!stage->page->isExpanded());
        QTest::mouseClick(stage->page->titleRow(), Qt::LeftButton);
        QVERIFY(stage->page->isExpanded());
        QTest::mouseClick(stage->page->backButton(), Qt::LeftButton);
        QCOMPARE(stage->went, QStringList{"/notifications"});
        const quint64 key = stage->page->chatKey();
        stage->page->setConversationId(QStringLiteral("c-2"));
        QVERIFY(stage->page->chatKey() != key);
    }
};

KELD_TEST(TestMobileHomePage);
#include "tst_mobile_home_page.moc"
