#include "support/finish_animations.h"
#include "support/replies_read.h"
#include "support/await_task.h"
#include "support/gallery_support.h"
#include "support/loopback_service_host.h"
#include "support/test_registry.h"
#include "mobile_home_test_support.h"

#include "pages/landing/leader/mobile_home_page.h"
#include "services/app_wide/service_locator.h"
#include "services/platform/app_version.h"
#include "services/rest/diagnostics/diagnostics_reporter.h"
#include "services/stores/memory_secure_store.h"
#include "services/stores/preferences_store.h"
#include "state/dashboard/widget_orchestrator.h"
#include "state/dashboard_config_view_model.h"
#include "state/floating_composer_session.h"
#include "state/home_conversation_loader.h"
#include "theme/app_fonts.h"
#include "theme/ui/overlay_host.h"

#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using namespace std::chrono_literals;
using nlohmann::ordered_json;
using Reply = FakeService::Reply;

class TestGalleryMobileHome final : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LoopbackServiceHost> m_service;
    std::unique_ptr<DashboardConfigViewModel> m_config;
    std::unique_ptr<FloatingComposerSession> m_composer;

    // Opens the page for `scene` ("cards", "empty", "failure", "conversation") and saves it.
    void shoot(const QString& scene, bool dark, double zoom, bool openRail = false)
    {
        FakeService& fake = m_service->fake;
        fake.on("GET", QStringLiteral("/dashboard/config"),
                Reply::json({{"seedLayoutId", "seed"}, {"canEdit", true}}));
        if (scene == u"failure") {
            fake.on("GET", QStringLiteral("/dashboard/stream"), Reply::empty(500));
        } else {
            const QByteArray events =
                scene == u"cards"
                    ? MobileHomeTest::moduleUpdate(
                          "analytics_week", "This week's reach", nullptr, "h", true,
                          "Reach rose 18% on Instagram after Tuesday's launch post; LinkedIn "
                          "held steady. Two posts are waiting for your approval.") +
                          MobileHomeTest::moduleUpdate("news_feed", "In the news", nullptr, "h",
                                                       true, "Three mentions today.")
                    : QByteArray();
            fake.on("GET", QStringLiteral("/dashboard/stream"), MobileHomeTest::streamOf(events));
        }
        ServiceLocator::instance().setWidgetOrchestrator(MobileHomeTest::makeOrchestrator());
        MobileHomePage::Inputs inputs;
        if (scene == u"conversation") {
            inputs.conversationId = QStringLiteral("c-1");
        }
        MobileHomePage::Environment env;
        env.controller =
            MobileHomeTest::controllerFor(DashboardController::Surface::narrowHome, m_config.get());
        if (inputs.conversationId) {
            env.conversation = std::make_shared<HomeConversationLoader>();
        }
        env.push = [](const QString&) {};
        env.go = [](const QString&) {};
        env.config = m_config.get();
        env.composer = m_composer.get();
        env.user = MobileHomeTest::sampleUser;
        env.session = [] { return std::optional<SessionContext>(); };
        env.expanded = [] { return false; };
        OverlayHost host;
        auto* page = new MobileHomePage(std::move(inputs), std::move(env));
        host.setPage(page);
        Gallery::applyLook(&host, dark, zoom);
        host.resize(420, 860);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        if (scene == u"cards") {
            QTRY_COMPARE_WITH_TIMEOUT(page->cards().size(), 2, 4000);
        } else if (scene == u"failure") {
            QTRY_COMPARE_WITH_TIMEOUT(page->failureMessage(),
                                      std::optional(MobileHomePage::deliveredText()), 4000);
        } else if (scene == u"empty") {
            QTRY_VERIFY_WITH_TIMEOUT(page->showsEmptyFeed() && !page->isBackgroundFetching(), 4000);
        }
        // What the page read, read (the conversation's own fetch too).
        QVERIFY(TestAwait::repliesRead(fake));
        finishAnimations(&host);
        QString name = QStringLiteral("mobile_home_") + scene;
        if (openRail) {
            page->openSetupRail();
            QTRY_COMPARE_WITH_TIMEOUT(page->openRail()->progress(), 1.0, 2000);
            name += QStringLiteral("_rail");
        }
        QVERIFY(
            !Gallery::save(&host, name + u'_' + Gallery::tag(dark, zoom), host.size()).isEmpty());
    }

private Q_SLOTS:
    void initTestCase() { AppFonts::ensureLoaded(); }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        PreferencesStore::instance().reloadFrom(m_dir->filePath(QStringLiteral("prefs.json")));
        SecureStore::setInstance(std::make_unique<MemorySecureStore>());
        m_service = std::make_unique<LoopbackServiceHost>();
        QVERIFY(m_service->isListening());
        m_service->fake.on("POST", QStringLiteral("/diagnostics/client-failure"),
                           Reply::json({{"data", {{"notified", true}}}}));
        DiagnosticsReporter::resetForTesting();
        AppVersion::resetForTesting([] {
            return AppVersion::PackageInfo{QStringLiteral("1.2.3"), QStringLiteral("45")};
        });
        TestAwait::awaitTask(AppVersion::initialize());
        ServiceLocator::instance().resetForTesting();
        m_config = std::make_unique<DashboardConfigViewModel>();
        m_composer = std::make_unique<FloatingComposerSession>();
    }
    void cleanup()
    {
        ServiceLocator::instance().resetForTesting();
        m_config.reset();
        m_composer.reset();
        m_service.reset();
        DiagnosticsReporter::resetForTesting();
        AppVersion::resetForTesting();
    }

    void feedWithCards_data() { Gallery::addLookRows(); }
    void feedWithCards()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        shoot(QStringLiteral("cards"), dark, zoom);
    }

    void emptyFeedWithPrompts_data() { Gallery::addLookRows(); }
    void emptyFeedWithPrompts()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        shoot(QStringLiteral("empty"), dark, zoom);
    }

    void failureCard_data() { Gallery::addLookRows(); }
    void failureCard()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        shoot(QStringLiteral("failure"), dark, zoom);
    }

    void conversationMode_data() { Gallery::addLookRows(); }
    void conversationMode()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        shoot(QStringLiteral("conversation"), dark, zoom);
    }

    void setupRailOpen_data() { Gallery::addLookRows(); }
    void setupRailOpen()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        shoot(QStringLiteral("cards"), dark, zoom, true);
    }
};

KELD_TEST(TestGalleryMobileHome);
#include "tst_gallery_mobile_home.moc"
