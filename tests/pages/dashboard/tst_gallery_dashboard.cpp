#include "support/finish_animations.h"
#include "support/fake_service.h"
#include "support/fixtures.h"
#include "support/gallery_support.h"
#include "support/loopback_service_host.h"
#include "support/test_registry.h"
#include "dashboard_test_support.h"

#include "models/home_widget_preview.h"
#include "pages/dashboard/v2_dashboard_page.h"
#include "services/app_wide/service_locator.h"
#include "services/app_wide/widget_failure_bus.h"
#include "services/stores/memory_secure_store.h"
#include "services/stores/preferences_store.h"
#include "services/stores/widget_cache_service.h"
#include "state/dashboard/widget_orchestrator.h"
#include "state/dashboard_config_view_model.h"
#include "state/generic_list_widget_provider.h"
#include "state/screen_context_registry.h"
#include "state/widget_providers/engagement_queue_widget_provider.h"
#include "state/widget_providers/goals_widget_provider.h"
#include "state/widget_providers/messaging_queue_widget_provider.h"
#include "state/widget_providers/module_widget_provider.h"
#include "widgets/dashboard/briefing_view.h"
#include "widgets/home_v2/action_queue_card.h"
#include "theme/app_fonts.h"
#include "theme/ui/overlay_host.h"
#include "widgets/home_v2/widget_tile.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace std::chrono_literals;
using Reply = FakeService::Reply;

namespace {
namespace DashboardGallery {

constexpr int kWaitMs = 6000;
constexpr int kMaxHeight = 6000;

// The modules of the local service's dashboard stream, each a plain list card, with the titles,
// glyphs and row nouns the application registers them with.
struct Module {
    const char* id;
    const char* title;
    char32_t icon;
    const char* noun;
};
const Module kModules[] = {
    {"salon_daily_book", "Today's Book", WidgetGlyphs::bookOpen, "signals"},
    {"marketing_signal", "Marketing Signal", WidgetGlyphs::megaphone, "campaigns"},
    {"restaurant_revenue", "Revenue Today", WidgetGlyphs::banknote, "updates"},
    {"cloud_spend", "Cloud spend", WidgetGlyphs::cloud, "things to look at"},
    {"news_watch", "Stories to watch", WidgetGlyphs::newspaper, "stories"},
    {"restaurant_inventory", "Inventory & Wastage", WidgetGlyphs::archive, "items"},
    {"restaurant_reservations", "Reservations Ahead", WidgetGlyphs::calendarClock, "reservations"},
    {"retail_floor_pulse", "What's happening at Riverside Mall", WidgetGlyphs::cctv, "cameras"},
    {"party_press_coverage", "Important Developments", WidgetGlyphs::newspaper, "developments"},
    {"workflow_progress_pulse", "Workflow progress", WidgetGlyphs::workflow, "updates"},
    {"poultry_production", "Today's Production", WidgetGlyphs::egg, "updates"},
    {"retail_attendance", "Staff Attendance", WidgetGlyphs::userCheck, "updates"},
};

std::unique_ptr<WidgetOrchestrator> orchestrator()
{
    auto made = std::make_unique<WidgetOrchestrator>(
        std::make_unique<WidgetCacheService>(WidgetCacheService::Storage::memoryOnly));
    int priority = 16;
    for (const Module& module : kModules) {
        made->registerProvider(std::make_shared<GenericListWidgetProvider>(
            QString::fromLatin1(module.id), QString::fromUtf8(module.title), priority, module.icon,
            QString::fromLatin1(module.noun)));
        priority = std::max(1, priority - 1);
    }
    return made;
}

} // namespace DashboardGallery
} // namespace

class TestGalleryDashboard final : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LoopbackServiceHost> m_service;
    std::unique_ptr<DashboardConfigViewModel> m_config;

    FakeService& fake() { return m_service->fake; }

    // A camera poster made here: no binary file is kept among the fixtures.
    static QByteArray posterJpeg()
    {
        QImage poster(320, 180, QImage::Format_RGB32);
        QPainter painter(&poster);
        QLinearGradient shade(0, 0, 320, 180);
        shade.setColorAt(0, QColor(70, 82, 96));
        shade.setColorAt(1, QColor(160, 150, 130));
        painter.fillRect(poster.rect(), shade);
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        poster.save(&buffer, "JPG");
        return bytes;
    }

    void serveDashboard()
    {
        QByteArray stream = Fixtures::bytes(QStringLiteral("local-service/dashboard_stream.txt"));
        stream.replace("http://localhost:9999", fake().baseUrl().toUtf8());
        fake().on("GET", QStringLiteral("/dashboard/stream"),
                  Reply::bytes(stream, 200, "text/event-stream"));
        fake().on(
            "GET", QStringLiteral("/dashboard/config"),
            Reply::json(Fixtures::json(QStringLiteral("local-service/dashboard_config.json"))));
        fake().on("GET", QStringLiteral("/fixtures/atrium.jpg"),
                  Reply::bytes(posterJpeg(), 200, "image/jpeg"));
    }

    struct Stage {
        std::unique_ptr<OverlayHost> host;
        DashboardBody* body = nullptr;
    };

    // The home body, inside a page backdrop, in a shown window `width` wide; loaded.
    Stage open(bool dark, int width)
    {
        Stage stage;
        auto* root = new Gallery::Backdrop;
        auto* layout = new QVBoxLayout(root);
        layout->setContentsMargins(0, 0, 0, 0);
        DashboardEnvironment env;
        env.controller = MobileHomeTest::controllerFor(
            DashboardController::Surface::dashboard, m_config.get(), [](const QString& url) {
                auto player = std::make_unique<DashboardTest::FakePlayer>(url);
                player->duration = 184000;
                player->position = 62000;
                return player;
            });
        env.config = m_config.get();
        env.push = [](const QString&) {};
        env.openUrl = [](const QUrl&) { return true; };
        stage.body = new DashboardBody(env);
        layout->addWidget(stage.body);
        stage.host = std::make_unique<OverlayHost>();
        Gallery::applyLook(stage.host.get(), dark, 1.0);
        stage.host->setPage(root);
        stage.host->resize(width, 900);
        stage.host->show();
        if (!QTest::qWaitForWindowExposed(stage.host.get())) {
            stage.host.reset();
        }
        return stage;
    }

    // Grows the window to the whole grid so the picture holds every card.
    static QSize fitToContent(const Stage& stage, int width)
    {
        auto* scroll = stage.body->findChild<QScrollArea*>();
        int height = 900;
        if (scroll && scroll->widget()) {
            for (int pass = 0; pass < 3; ++pass) {
                QCoreApplication::processEvents();
                height = std::min(DashboardGallery::kMaxHeight,
                                  std::max(900, scroll->widget()->sizeHint().height() + 40));
                stage.host->resize(width, height);
                finishAnimations(stage.host.get());
            }
        }
        return {width, height};
    }

private Q_SLOTS:
    void init()
    {
        AppFonts::ensureLoaded();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        PreferencesStore::instance().reloadFrom(m_dir->filePath(QStringLiteral("prefs.json")));
        PreferencesStore::instance().setString(DashboardViewModes::preferenceKey(),
                                               DashboardViewModes::name(DashboardViewMode::grid));
        SecureStore::setInstance(std::make_unique<MemorySecureStore>());
        m_service = std::make_unique<LoopbackServiceHost>();
        QVERIFY(m_service->isListening());
        WidgetFailureBus::instance().resetForTesting();
        ServiceLocator::instance().resetForTesting();
        ScreenContextRegistry::dashboard().clearAll();
        m_config = std::make_unique<DashboardConfigViewModel>();
        serveDashboard();
        ServiceLocator::instance().setWidgetOrchestrator(DashboardGallery::orchestrator());
    }

    void cleanup()
    {
        ServiceLocator::instance().resetForTesting();
        m_config.reset();
        m_service.reset();
        ScreenContextRegistry::dashboard().clearAll();
    }

    // The grid with a card of every kind at the three column counts, light and dark.
    void grid_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        for (const bool dark : {false, true}) {
            for (const int width : {640, 1000, 1440}) {
                QTest::addRow("%s %d", dark ? "dark" : "light", width) << dark << width;
            }
        }
    }
    void grid()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        Stage stage = open(dark, width);
        QVERIFY(stage.host);
        QTRY_VERIFY_WITH_TIMEOUT(m_config->isLoaded(), DashboardGallery::kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(stage.body->content(), DashboardBody::Content::cards,
                                  DashboardGallery::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!stage.body->isStreaming(), DashboardGallery::kWaitMs);
        // Every card of the stream, the pinned one with an analysis alone among them.
        QTRY_COMPARE_WITH_TIMEOUT(stage.body->visibleIds().size(),
                                  qsizetype(std::size(DashboardGallery::kModules)),
                                  DashboardGallery::kWaitMs);
        QCOMPARE(stage.body->columnCount(), width < 640 ? 1 : width < 1000 ? 2 : 3);
        finishAnimations(stage.host.get());
        const QSize size = fitToContent(stage, width);
        finishAnimations(stage.host.get());
        const QString name = QStringLiteral("dashboard_grid_%1_%2")
                                 .arg(width)
                                 .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        QVERIFY(!Gallery::save(stage.host.get(), name, size).isEmpty());
    }

    // The centred list, a playing digest and a card being refreshed.
    // The briefing mode on the local service's briefing stream: the queue card is the hero,
    // its row open on Today with a drafted reply open, then on Yesterday's report.
    void briefingOnTheLocalStream_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void briefingOnTheLocalStream()
    {
        QFETCH(bool, dark);
        PreferencesStore::instance().setString(
            DashboardViewModes::preferenceKey(),
            DashboardViewModes::name(DashboardViewMode::briefing));
        QByteArray stream =
            Fixtures::bytes(QStringLiteral("local-service/dashboard_briefing_stream.txt"));
        stream.replace("http://localhost:9999", fake().baseUrl().toUtf8());
        fake().on("GET", QStringLiteral("/dashboard/stream"),
                  Reply::bytes(stream, 200, "text/event-stream"));
        fake().on("GET", QStringLiteral("/memory/activity-report"),
                  Reply::json({{"status", "success"},
                               {"data",
                                {{"status", "ready"},
                                 {"scope", "subject"},
                                 {"subjectName", "The Copper Pot"},
                                 {"title", "Yesterday at The Copper Pot"},
                                 {"content", "\u2022 14 replies sent, 2 waiting on you\n\u2022 Two "
                                             "new five-star reviews"}}}}));
        WidgetOrchestrator* cards = &ServiceLocator::instance().widgetOrchestrator();
        cards->registerProvider(std::make_shared<MessagingQueueWidgetProvider>());
        cards->registerProvider(std::make_shared<EngagementQueueWidgetProvider>());
        cards->registerProvider(std::make_shared<GoalsWidgetProvider>());
        Stage stage = open(dark, 1200);
        QVERIFY(stage.host);
        QTRY_VERIFY_WITH_TIMEOUT(!stage.body->isStreaming(), DashboardGallery::kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(stage.body->content(), DashboardBody::Content::cards,
                                  DashboardGallery::kWaitMs);
        DashboardBriefingView* briefing = stage.body->briefingView();
        QTRY_VERIFY_WITH_TIMEOUT(
            briefing->heroCardId().value_or(QString()).startsWith(QStringLiteral("messaging")),
            DashboardGallery::kWaitMs);
        QVERIFY(briefing->bandLabels().contains(QStringLiteral("Customers")));
        QCOMPARE(briefing->goalLabels().size(), 3);
        const QString queueId = *briefing->heroCardId();
        briefing->toggleExpanded(queueId);
        QTRY_VERIFY_WITH_TIMEOUT(stage.body->tileFor(queueId) &&
                                     stage.body->tileFor(queueId)->queueCard(),
                                 DashboardGallery::kWaitMs);
        ActionQueueCard* queue = stage.body->tileFor(queueId)->queueCard();
        QCOMPARE(queue->visibleItems().size(), 4);
        queue->toggleExpand(QStringLiteral("hq-2"));
        finishAnimations(stage.host.get());
        const QString tag = dark ? QStringLiteral("dark") : QStringLiteral("light");
        QVERIFY(!Gallery::save(stage.host.get(), QStringLiteral("dashboard_briefing_today_") + tag,
                               QSize(1200, 1600))
                     .isEmpty());
        briefing->expandedView()->select(BriefingTimeWindow::yesterday);
        QTRY_COMPARE_WITH_TIMEOUT(
            briefing->expandedView()->loadStatus(BriefingTimeWindow::yesterday),
            std::optional(PeriodReportCard::Status::loaded), DashboardGallery::kWaitMs);
        finishAnimations(stage.host.get());
        QVERIFY(!Gallery::save(stage.host.get(),
                               QStringLiteral("dashboard_briefing_yesterday_") + tag,
                               QSize(1200, 1300))
                     .isEmpty());
    }

    void listWithPlayingAudio_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void listWithPlayingAudio()
    {
        QFETCH(bool, dark);
        PreferencesStore::instance().setString(DashboardViewModes::preferenceKey(),
                                               DashboardViewModes::name(DashboardViewMode::list));
        fake().on("POST", QStringLiteral("/digest/digest-morning/audio"),
                  Reply::json({{"data", {{"audioUrl", "https://cdn.example.com/morning.mp3"}}}}));
        fake().on("POST", QStringLiteral("/dashboard/widgets/shape-cloud/resync"),
                  Reply::json({{"data", {{"queued", true}}}}).withDelay(20s));
        Stage stage = open(dark, 1200);
        QVERIFY(stage.host);
        QTRY_VERIFY_WITH_TIMEOUT(!stage.body->isStreaming(), DashboardGallery::kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(stage.body->content(), DashboardBody::Content::cards,
                                  DashboardGallery::kWaitMs);
        QCOMPARE(stage.body->viewMode(), DashboardViewMode::list);
        WidgetTile* digest = stage.body->tileFor(QStringLiteral("salon_daily_book"));
        QVERIFY(digest);
        const auto items = HomeWidgetPreview::previewItems(digest->params().card);
        QVERIFY(!items.isEmpty());
        stage.body->toggleAudio(items.first());
        QTRY_VERIFY_WITH_TIMEOUT(stage.body->isAudioPlaying(), DashboardGallery::kWaitMs);
        stage.body->refreshWidget(QStringLiteral("shape-cloud"), QStringLiteral("cloud_spend"));
        QTRY_VERIFY_WITH_TIMEOUT(
            stage.body->refreshingIds().contains(QStringLiteral("cloud_spend")),
            DashboardGallery::kWaitMs);
        finishAnimations(stage.host.get());
        const QSize size = fitToContent(stage, 1200);
        finishAnimations(stage.host.get());
        QVERIFY(!Gallery::save(stage.host.get(),
                               QStringLiteral("dashboard_list_playing_") +
                                   (dark ? QStringLiteral("dark") : QStringLiteral("light")),
                               size)
                     .isEmpty());
    }

    // The states before and without cards: compiling while the first stream runs, the quiet
    // page when it brings nothing, and a failed stream, at 1000 px, light and dark.
    void states_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("state");
        for (const bool dark : {false, true}) {
            for (const char* state : {"compiling", "empty", "error"}) {
                QTest::addRow("%s %s", state, dark ? "dark" : "light")
                    << dark << QString::fromLatin1(state);
            }
        }
    }
    void states()
    {
        QFETCH(bool, dark);
        QFETCH(QString, state);
        DashboardBody::Content expected = DashboardBody::Content::compiling;
        if (state == u"compiling") {
            fake().on("GET", QStringLiteral("/dashboard/stream"),
                      Reply::bytes("event: complete\ndata: {}\n\n", 200, "text/event-stream")
                          .withDelay(20s));
        } else if (state == u"empty") {
            fake().on("GET", QStringLiteral("/dashboard/stream"),
                      Reply::bytes("event: complete\ndata: {}\n\n", 200, "text/event-stream"));
            expected = DashboardBody::Content::empty;
        } else {
            fake().on("GET", QStringLiteral("/dashboard/stream"), Reply::empty(500));
            fake().on("POST", QStringLiteral("/diagnostics/client-failure"),
                      Reply::json({{"data", {{"notified", true}}}}));
            expected = DashboardBody::Content::error;
        }
        Stage stage = open(dark, 1000);
        QVERIFY(stage.host);
        QTRY_COMPARE_WITH_TIMEOUT(stage.body->content(), expected, DashboardGallery::kWaitMs);
        // A failed stream is reported first; the page then says the team was told.
        QTRY_VERIFY_WITH_TIMEOUT(!stage.body->isReporting(), DashboardGallery::kWaitMs);
        finishAnimations(stage.host.get());
        QVERIFY(
            !Gallery::save(stage.host.get(),
                           QStringLiteral("dashboard_state_%1_%2")
                               .arg(state, dark ? QStringLiteral("dark") : QStringLiteral("light")),
                           QSize(1000, 700))
                 .isEmpty());
    }
};

KELD_TEST(TestGalleryDashboard);
#include "tst_gallery_dashboard.moc"
