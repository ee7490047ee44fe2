#include "support/test_registry.h"

#include "app/app_router.h"
#include "app/router/not_found_page.h"
#include "models/conversation_handoff.h"
#include "models/screen_snapshot_module.h"
#include "pages/conversations/conversation_detail_page.h"
#include "router_test_support.h"
#include "services/stores/file_logger.h"
#include "state/composer_capabilities.h"
#include "state/floating_composer_session.h"
#include "support/loopback_service_host.h"
#include "state/navigation_context.h"
#include "state/navigation_history.h"
#include "state/navigation_sink.h"
#include "state/role_based_navigation.h"
#include "state/screen_context_registry.h"
#include "theme/ui/desktop_shell_v2.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/shell/shell_navigator.h"
#include "widgets/chat/link_cards/link_card_actions.h"
#include "widgets/composer/floating_composer_host.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QPointer>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace RouterTest;

namespace {
QString logFileText()
{
    QFile file(FileLogger::getLogFilePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

const nlohmann::ordered_json kAllowed = {{"task_view", true}, {"team_view", true}};
} // namespace

class TestRouter final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<RouterEnv>();
        m_holders = std::make_unique<RootStateHolders>();
        ScreenContextRegistry::dashboard().clearAll();
    }

    void cleanup()
    {
        ScreenContextRegistry::dashboard().clearAll();
        m_holders.reset();
        m_env.reset();
    }

    void signedOutUsersAreKeptOnOpenPages_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("logLine"); // empty: no line
        QTest::newRow("detail page") << "/contacts/42"
                                     << "/login"
                                     << "[ROUTER] Redirecting to /login: fullPath=/contacts/:id "
                                        "loggedIn=false";
        QTest::newRow("contacts list") << "/contacts"
                                       << "/login"
                                       << "[ROUTER] Redirecting to /login: fullPath=/contacts "
                                          "loggedIn=false";
        QTest::newRow("unmatched") << "/nope"
                                   << "/login"
                                   << "[ROUTER] Redirecting to /login: fullPath= loggedIn=false";
        QTest::newRow("root") << "/"
                              << "/login"
                              << "";
        QTest::newRow("onboarding outside the shell") << "/onboarding/walker"
                                                      << "/onboarding/walker"
                                                      << "";
        QTest::newRow("onboarding inside the shell") << "/onboarding/summary"
                                                     << "/onboarding/summary"
                                                     << "";
        QTest::newRow("contact") << "/contact"
                                 << "/contact"
                                 << "";
        QTest::newRow("help continues to contact") << "/help"
                                                   << "/contact"
                                                   << "";
        QTest::newRow("reset link") << "/reset-password?code=1"
                                    << "/reset-password?code=1"
                                    << "";
    }

    void signedOutUsersAreKeptOnOpenPages()
    {
        QFETCH(QString, location);
        QFETCH(QString, expected);
        QFETCH(QString, logLine);
        auto router = makeRouter(m_holders.get());
        builds().clear();
        router->go(location);
        QCOMPARE(router->location(), expected);
        if (!logLine.isEmpty()) {
            QVERIFY2(logFileText().contains(logLine), qPrintable(logFileText()));
        }
        // The refusal runs before any builder: a refused page is never built.
        if (expected == QLatin1String("/login")) {
            QCOMPARE(builds().value(QStringLiteral("/contacts/:id")), 0);
            QCOMPARE(builds().value(QStringLiteral("/contacts")), 0);
        }
    }

    void redirectsEndOnTheErrorPageAfterFive_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("expected"); // empty: the error page
        QTest::newRow("five in a row open the page") << "/count/5"
                                                     << "/count/0";
        QTest::newRow("six in a row") << "/count/6"
                                      << "";
        QTest::newRow("loop") << "/loop-a"
                              << "";
        QTest::newRow("redirect to the same location is none") << "/count/0"
                                                               << "/count/0";
    }

    void redirectsEndOnTheErrorPageAfterFive()
    {
        QFETCH(QString, location);
        QFETCH(QString, expected);
        authState().setAuthenticated(true);
        auto router = makeRouter(m_holders.get());
        router->go(location);
        auto* error = qobject_cast<NotFoundPage*>(router->currentPage());
        if (expected.isEmpty()) {
            QVERIFY(error);
            QCOMPARE(error->location(), location);
        } else {
            QVERIFY(!error);
            QCOMPARE(router->location(), expected);
        }
    }

    void unmatchedLocationShowsTheErrorPage()
    {
        authState().setAuthenticated(true);
        m_env->joinTeam(*m_holders, kAllowed);
        auto router = makeRouter(m_holders.get(), 900);
        router->go(QStringLiteral("/nope"));
        auto* error = qobject_cast<NotFoundPage*>(router->currentPage());
        QVERIFY(error);
        QCOMPARE(router->location(), QStringLiteral("/nope"));
        auto* where = error->findChild<QLabel*>(QStringLiteral("NotFoundLocation"));
        QVERIFY(where);
        QCOMPARE(where->text(), QStringLiteral("/nope"));
        auto* home = error->findChild<QAbstractButton*>(QStringLiteral("NotFoundGoHome"));
        QVERIFY(home);
        home->click();
        QCOMPARE(router->location(), QStringLiteral("/dashboard"));
    }

    void homeFollowsTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        QTest::newRow("839 wide") << 839 << "/unified-home";
        QTest::newRow("840 wide") << 840 << "/dashboard";
    }

    void homeFollowsTheWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(QString, expected);
        m_env->joinTeam(*m_holders, kAllowed);
        auto router = makeRouter(m_holders.get(), width);
        QCOMPARE(router->location(), QStringLiteral("/login"));
        // Signing in on the sign-in page moves the user home.
        authState().setAuthenticated(true);
        QCOMPARE(router->location(), expected);
        router->go(QStringLiteral("/"));
        QCOMPARE(router->location(), expected);
    }

    void homeChosenBeforeTheWindowShowsIsChosenAgain()
    {
        m_env->joinTeam(*m_holders, kAllowed);
        authState().setAuthenticated(true);
        auto router =
            AppRouter::createWithTree(testTree(), m_holders.get(), QStringLiteral("/login"));
        router->widget()->resize(600, 700);
        QCOMPARE(router->location(), QStringLiteral("/unified-home"));
        router->widget()->resize(1000, 700);
        router->widget()->show();
        QTRY_COMPARE_WITH_TIMEOUT(router->location(), QStringLiteral("/dashboard"), 1000);
    }

    // The home is a page of the layout: widening a narrow window shows the expanded layout's
    // home, or builds the conversation shown there again; another page keeps its widgets.
    void aPageOfTheLayoutIsBuiltAgainAcrossTheBreakpoint_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("rebuilt");
        QTest::addColumn<QString>("widened");
        // The narrow home gives way to the expanded layout's home.
        QTest::newRow("the home") << "/unified-home" << true << "/dashboard";
        QTest::newRow("a conversation of the home")
            << "/unified-home?conversationId=c1" << true << "/unified-home?conversationId=c1";
        QTest::newRow("tasks") << "/tasks" << false << "/tasks";
    }

    void aPageOfTheLayoutIsBuiltAgainAcrossTheBreakpoint()
    {
        QFETCH(QString, location);
        QFETCH(bool, rebuilt);
        QFETCH(QString, widened);
        m_env->joinTeam(*m_holders, kAllowed);
        authState().setAuthenticated(true);
        auto router = makeRouter(m_holders.get(), 800, location);
        QVERIFY(QTest::qWaitForWindowExposed(router->widget()));
        QTRY_COMPARE(router->location(), location);
        const QPointer<QWidget> narrow = router->currentPage();
        QVERIFY(narrow);
        router->widget()->resize(1200, 700);
        if (rebuilt) {
            QTRY_VERIFY(router->currentPage() != narrow.data());
            QVERIFY(currentProbe(*router));
        } else {
            QTest::qWait(50);
            QCOMPARE(router->currentPage(), narrow.data());
        }
        QCOMPARE(router->location(), widened);
    }

    void postAuthNavigationKeepsTheSignInPage()
    {
        m_env->joinTeam(*m_holders, kAllowed);
        auto router = makeRouter(m_holders.get(), 900);
        authState().isPostAuthNavigating = true;
        authState().setAuthenticated(true);
        QCOMPARE(router->location(), QStringLiteral("/login"));
    }

    void signingOutLeavesClosedPages()
    {
        authState().setAuthenticated(true);
        auto router = makeRouter(m_holders.get());
        router->go(QStringLiteral("/tasks/7"));
        QCOMPARE(router->location(), QStringLiteral("/tasks/7"));
        QSignalSpy changes(router.get(), &AppRouter::locationChanged);
        authState().setAuthenticated(false);
        QCOMPARE(router->location(), QStringLiteral("/login"));
        QCOMPARE(changes.count(), 1);
        QVERIFY(!router->shell());
    }

    void homeForSession_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        QTest::newRow("owner onboarded, wide")
            << R"({"hasOwnWorkspace":true,"ownWorkspace":{"onboardingComplete":true}})" << 840
            << "/dashboard";
        QTest::newRow("owner onboarded, narrow")
            << R"({"hasOwnWorkspace":true,"ownWorkspace":{"onboardingComplete":true}})" << 839
            << "/unified-home";
        QTest::newRow("owner not onboarded")
            << R"({"hasOwnWorkspace":true,"ownWorkspace":{"onboardingComplete":false}})" << 840
            << "/onboarding/walker";
        QTest::newRow("owner without workspace record")
            << R"({"hasOwnWorkspace":true})" << 840 << "/onboarding/walker";
        QTest::newRow("supporter only")
            << R"({"hasOwnWorkspace":false,"supporterOf":[{"operatorId":"o1"}]})" << 840
            << "/supporter-home";
        QTest::newRow("nothing at all")
            << R"({"hasOwnWorkspace":false})" << 840 << "/onboarding/walker";
        QTest::newRow("team member")
            << R"({"hasOwnWorkspace":false,"teamMemberships":[{"leaderId":"L1"}]})" << 839
            << "/unified-home";
    }

    void homeForSession()
    {
        QFETCH(QString, session);
        QFETCH(int, width);
        QFETCH(QString, expected);
        const auto context =
            SessionContext::fromJson(nlohmann::ordered_json::parse(session.toStdString()));
        NavigationContext nav;
        nav.windowWidth = width;
        QCOMPARE(RoleBasedNavigation::homeForSession(nav, context), expected);
    }

    void noSessionAndNoTeamGoesToSignIn()
    {
        NavigationContext nav;
        nav.teamContext = &m_holders->teamContext();
        nav.windowWidth = 1000;
        QCOMPARE(RoleBasedNavigation::getHomeRouteSync(nav), QStringLiteral("/login"));
    }

    void goReplacesAndPushStacks()
    {
        authState().setAuthenticated(true);
        auto router = makeRouter(m_holders.get());
        router->go(QStringLiteral("/team/member/5/edit"));
        RouterNavigator* shell = router->shellNavigator();
        QVERIFY(shell);
        QCOMPARE(ShellNavigatorKey::currentNavigator(), shell);
        // go: the pages of the whole matched chain.
        QCOMPARE(shell->depth(), 3);
        auto* page = currentProbe(*router);
        QVERIFY(page);
        QCOMPARE(page->state.fullPattern, QStringLiteral("/team/member/:userId/edit"));
        QCOMPARE(page->state.param(QStringLiteral("userId")), QStringLiteral("5"));

        router->go(QStringLiteral("/tasks"));
        QCOMPARE(shell->depth(), 1);
        router->push(QStringLiteral("/tasks/7?tab=notes"), QStringLiteral("carried"));
        QCOMPARE(shell->depth(), 2);
        page = currentProbe(*router);
        QCOMPARE(page->state.param(QStringLiteral("id")), QStringLiteral("7"));
        QCOMPARE(page->state.queryOr(QStringLiteral("tab")), QStringLiteral("notes"));
        QVERIFY(page->state.extraAs<QString>());
        QCOMPARE(*page->state.extraAs<QString>(), QStringLiteral("carried"));
        QVERIFY(router->pop());
        QCOMPARE(router->location(), QStringLiteral("/tasks"));
        QVERIFY(!router->canPop());

        // A literal segment listed first wins over the parameter.
        router->go(QStringLiteral("/contacts/new"));
        QCOMPARE(currentProbe(*router)->state.fullPattern, QStringLiteral("/contacts/new"));

        // A shell route on the root navigator lies over the shell page.
        router->push(QStringLiteral("/full-screen"));
        QCOMPARE(router->rootNavigator()->depth(), 2);
        QCOMPARE(router->location(), QStringLiteral("/full-screen"));
        QVERIFY(router->pop());
        QCOMPARE(router->location(), QStringLiteral("/contacts/new"));

        // Pushing a shell route uncovers the shell first.
        router->push(QStringLiteral("/full-screen"));
        router->push(QStringLiteral("/tasks/9"));
        QCOMPARE(router->rootNavigator()->depth(), 1);
        QCOMPARE(shell->depth(), 2);
        QCOMPARE(router->location(), QStringLiteral("/tasks/9"));

        // Going outside the shell takes the shell navigator and its pages away.
        router->go(QStringLiteral("/contact"));
        QVERIFY(!router->shell());
        QTRY_VERIFY_WITH_TIMEOUT(!ShellNavigatorKey::currentNavigator(), 1000);
        QCOMPARE(NavigationHistory::shellDepthObserver().depth(), 0);
    }

    void composerAsksForTheLocationShownAfterAPop()
    {
        ScreenContextRegistry::dashboard().registerModule(
            QStringLiteral("goals"),
            ScreenSnapshotModule::fromJson(nlohmann::ordered_json{{"moduleId", "goals"}}));
        authState().setAuthenticated(true);
        auto router = makeRouter(m_holders.get());
        router->go(QStringLiteral("/dashboard"));
        router->push(QStringLiteral("/tasks"));
        QVERIFY(router->pop());
        router->shell()->composer()->submit(QStringLiteral("why"));
        QCOMPARE(router->location(), QStringLiteral("/conversation/new?query=why"));
        QVERIFY(currentProbe(*router)->state.extraAs<ConversationHandoff>());
    }

    void composerHandsTheQuestionToANewConversation_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("withSnapshot");
        QTest::newRow("dashboard with its snapshot") << "/dashboard" << true;
        QTest::newRow("page without snapshot") << "/tasks" << false;
    }

    void composerHandsTheQuestionToANewConversation()
    {
        QFETCH(QString, from);
        QFETCH(bool, withSnapshot);
        ScreenContextRegistry::dashboard().registerModule(
            QStringLiteral("goals"),
            ScreenSnapshotModule::fromJson(nlohmann::ordered_json{{"moduleId", "goals"}}));
        authState().setAuthenticated(true);
        auto router = makeRouter(m_holders.get());
        router->go(from);
        QVERIFY(router->shell());
        FloatingComposerHost* composer = router->shell()->composer();
        QVERIFY(composer);
        QTest::keyClicks(composer->field(), QStringLiteral("a & b"));
        composer->sendButton()->click();

        QCOMPARE(router->location(), QStringLiteral("/conversation/new?query=a+%26+b"));
        // Pushed: the page asked from stays under the conversation.
        QCOMPARE(router->shellNavigator()->depth(), 2);
        auto* page = currentProbe(*router);
        QVERIFY(page);
        QCOMPARE(page->state.query(QStringLiteral("query")),
                 std::optional<QString>(QStringLiteral("a & b")));
        const auto* handoff = page->state.extraAs<ConversationHandoff>();
        QCOMPARE(handoff != nullptr, withSnapshot);
        if (withSnapshot) {
            QVERIFY(handoff->screenSnapshot);
            QCOMPARE(handoff->screenSnapshot->source(), QStringLiteral("dashboard"));
            QVERIFY(!handoff->attachments);
        } else {
            QVERIFY(!page->state.hasExtra());
        }
    }

    void composerDoesNothingWithoutTheShellNavigator()
    {
        authState().setAuthenticated(true);
        auto router = makeRouter(m_holders.get());
        router->go(QStringLiteral("/dashboard"));
        QPointer<FloatingComposerHost> composer = router->shell()->composer();
        ShellNavigatorKey::registerNavigator(nullptr);
        composer->submit(QStringLiteral("hello"));
        QCOMPARE(router->location(), QStringLiteral("/dashboard"));
    }

    // The shell's composer asks the service for the AI draft of a bound thread's reply.
    void composerDraftsThroughTheService()
    {
        LoopbackServiceHost service;
        const QString path = QStringLiteral("/pending-actions/threads/%2B15550100/draft");
        service.fake.on(
            "POST", path,
            FakeService::Reply::json({{"status", "success"}, {"data", {{"id", "pa1"}}}}));
        authState().setAuthenticated(true);
        auto router = makeRouter(m_holders.get());
        router->go(QStringLiteral("/dashboard"));
        m_holders->floatingComposer().declareCapabilities(
            ComposerCapabilities::make({.literalBinding = LiteralSendBinding::whatsappDm(
                                            QStringLiteral("+15550100"), QStringLiteral("Ana"))}));
        router->shell()->composer()->changeMode(ComposerMode::aiRegen);
        QTRY_COMPARE(service.fake.count("POST", path), 1);
    }

    // The application's router over the real route table.
    void theRouteTableRefusesSignedOutUsers()
    {
        auto router = AppRouter::createRouter(m_holders.get());
        const auto detach = qScopeGuard([] { NavigationHistory::instance().attach(nullptr); });
        QCOMPARE(router->location(), QStringLiteral("/login"));
        router->go(QStringLiteral("/contacts/42"));
        QCOMPARE(router->location(), QStringLiteral("/login"));
        QVERIFY(logFileText().contains(QStringLiteral(
            "[ROUTER] Redirecting to /login: fullPath=/contacts/:id loggedIn=false")));
        // Helpers outside the interface navigate through the sink.
        NavigationSink::instance().go(QStringLiteral("/help"));
        QCOMPARE(router->location(), QStringLiteral("/contact"));
        router.reset();
        QVERIFY(!NavigationSink::instance().hasHandler());
    }

    void theRouteTableHandsTheQuestionToTheConversationPage()
    {
        ScreenContextRegistry::dashboard().registerModule(
            QStringLiteral("goals"),
            ScreenSnapshotModule::fromJson(nlohmann::ordered_json{{"moduleId", "goals"}}));
        authState().setAuthenticated(true);
        auto router = AppRouter::createRouter(m_holders.get());
        const auto detach = qScopeGuard([] { NavigationHistory::instance().attach(nullptr); });
        router->widget()->resize(1000, 700);
        router->widget()->show();
        router->go(QStringLiteral("/dashboard"));
        QCOMPARE(router->location(), QStringLiteral("/dashboard"));
        router->shell()->composer()->submit(QStringLiteral("a & b"));
        QCOMPARE(router->location(), QStringLiteral("/conversation/new?query=a+%26+b"));
        const RouterState& state = router->currentState();
        QCOMPARE(state.fullPattern, QStringLiteral("/conversation/:id"));
        QCOMPARE(state.query(QStringLiteral("query")),
                 std::optional<QString>(QStringLiteral("a & b")));
        const ConversationHandoff handoff = ConversationHandoff::fromExtra(state.extra);
        QVERIFY(handoff.screenSnapshot);
        QCOMPARE(NavigationHistory::instance().locations(),
                 (QStringList{"/dashboard", "/conversation/new?query=a+%26+b"}));
    }

    // A link in the agent's words that asks a question opens a new chat with the question as
    // its draft; unlike the composer's hand-off, nothing is sent.
    void theRouteTableTurnsALinkedQuestionIntoADraft()
    {
        authState().setAuthenticated(true);
        auto router = AppRouter::createRouter(m_holders.get());
        const auto detach = qScopeGuard([] { NavigationHistory::instance().attach(nullptr); });
        router->widget()->resize(1000, 700);
        router->widget()->show();
        router->go(QStringLiteral("/dashboard"));
        LinkCardActions::push(QStringLiteral("/conversation/new?query=Plan+Q3"), QString());
        QCOMPARE(router->location(), QStringLiteral("/conversation/new"));
        const RouterState& state = router->currentState();
        QCOMPARE(state.query(QStringLiteral("query")), std::optional<QString>());
        QCOMPARE(ConversationHandoff::fromExtra(state.extra).seedText,
                 std::optional<QString>(QStringLiteral("Plan Q3")));
        auto* page = router->currentPage()->findChild<ConversationDetailPage*>();
        if (!page) {
            page = qobject_cast<ConversationDetailPage*>(router->currentPage());
        }
        QVERIFY(page);
        QCOMPARE(page->query(), std::optional<QString>());
        QCOMPARE(page->seedText(), std::optional<QString>(QStringLiteral("Plan Q3")));
    }

private:
    std::unique_ptr<RouterEnv> m_env;
    std::unique_ptr<RootStateHolders> m_holders;
};

KELD_TEST(TestRouter);
#include "tst_router.moc"
