#include "support/test_registry.h"
#include "mobile_home_test_support.h"

#include "pages/unified_home_page.h"
#include "services/app_wide/service_locator.h"
#include "widgets/home/home_context_bridge.h"

#include <QTest>

using namespace std::chrono_literals;

class TestUnifiedHomePage final : public QObject {
    Q_OBJECT

    static UnifiedHomePage::Environment environment(std::optional<SessionContext> cached,
                                                    int* fetches,
                                                    std::optional<SessionContext> fetched)
    {
        UnifiedHomePage::Environment env;
        env.cachedSession = [cached] { return cached; };
        env.fetchSession = [fetches, fetched]() -> QCoro::Task<std::optional<SessionContext>> {
            ++*fetches;
            co_return fetched;
        };
        env.home.controller =
            MobileHomeTest::controllerFor(DashboardController::Surface::narrowHome, nullptr);
        env.home.push = [](const QString&) {};
        env.home.go = [](const QString&) {};
        env.home.user = [] { return std::optional<User>(); };
        env.home.session = [] { return std::optional<SessionContext>(); };
        env.home.expanded = [] { return false; };
        return env;
    }

private Q_SLOTS:
    void init()
    {
        ServiceLocator::instance().resetForTesting();
        ServiceLocator::setOrchestratorWaitLimitForTesting(50ms);
    }
    void cleanup()
    {
        ServiceLocator::instance().resetForTesting();
        ServiceLocator::setOrchestratorWaitLimitForTesting(0ms);
    }

    // The cached context is used as it is; the page sits inside the bridge that holds it.
    void cachedContextShowsTheHomeInsideItsBridge()
    {
        int fetches = 0;
        SessionContext session(
            SessionContext::Fields{.userId = QStringLiteral("u-1"), .hasOwnWorkspace = true});
        UnifiedHomePage page(QStringLiteral("c-9"), QStringLiteral("notifications"),
                             environment(session, &fetches, std::nullopt));
        QVERIFY(!page.isLoading());
        QCOMPARE(fetches, 0);
        QVERIFY(page.homePage());
        QCOMPARE(page.homePage()->inputs().conversationId, std::optional(QStringLiteral("c-9")));
        QCOMPARE(page.homePage()->inputs().from, std::optional(QStringLiteral("notifications")));
        const auto* bridge = HomeContextBridge::maybeOf(page.homePage());
        QVERIFY(bridge);
        QVERIFY(bridge->hasOwnWorkspace());
        QVERIFY(!bridge->hasTeamMemberships());
    }

    // Without a context that can be read: the error state, and Retry reads again.
    void unreadableContextOffersRetry()
    {
        int fetches = 0;
        UnifiedHomePage page(std::nullopt, std::nullopt,
                             environment(std::nullopt, &fetches, std::nullopt));
        page.resize(420, 860);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_VERIFY(!page.isLoading());
        QCOMPARE(fetches, 1);
        QCOMPARE(page.loadError(), std::optional(QStringLiteral("Please try again")));
        QVERIFY(!page.homePage());
        QVERIFY(page.retryButton());
        QTest::mouseClick(page.retryButton(), Qt::LeftButton);
        QTRY_COMPARE(fetches, 2);
    }
};

KELD_TEST(TestUnifiedHomePage);
#include "tst_unified_home_page.moc"
