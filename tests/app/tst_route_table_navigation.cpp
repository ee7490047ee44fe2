#include "support/test_registry.h"

#include "app/app_router.h"
#include "app/router/route_table.h"
#include "models/conversation_handoff.h"
#include "pages/ads/ad_detail_page.h"
#include "pages/contacts/contact_detail_page.h"
#include "pages/contacts/contact_form_page.h"
#include "pages/office/camera_environment_page.h"
#include "pages/office/team_member_edit_page.h"
#include "pages/decisions/decision_detail_page.h"
#include "state/decisions/decision_detail_controller.h"
#include "pages/conversations/conversation_detail_page.h"
#include "pages/inbox/approvals_pages.h"
#include "pages/reports/reports_page.h"
#include "pages/messaging/conversation_messages_page.h"
#include "pages/placeholder/placeholder_page.h"
#include "router_test_support.h"
#include "state/auth_state.h"
#include "state/root_state_holders.h"
#include "tst_route_table_support.h"

#include "pages/studio/studio_missing_artifact_page.h"

#include <QTest>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

std::unique_ptr<AppRouter> makeTableRouter(RootStateHolders* holders, int width)
{
    RouteTree tree{RouteTable::outsideShellRoutes(), RouteTable::studioEditorRoutes(),
                   RouteTable::onboardingOutsideShellRoutes(), RouteTable::shellRoutes()};
    auto router = AppRouter::createWithTree(std::move(tree), holders, u"/login"_s);
    router->widget()->resize(width, 700);
    router->widget()->show();
    return router;
}

// The value a built page took from its location for `argument` (the approvals view, the
// thread's contact name); empty for none.
QString builtPageArgument(QWidget* page, const QString& argument)
{
    if (argument.isEmpty()) {
        return {};
    }
    if (auto* approvals = qobject_cast<ApprovalsPage*>(page) ? qobject_cast<ApprovalsPage*>(page)
                                                             : page->findChild<ApprovalsPage*>();
        approvals && argument == u"lens") {
        return approvals->currentLens().id;
    }
    auto* thread = qobject_cast<ConversationMessagesPage*>(page);
    if (!thread) {
        thread = page->findChild<ConversationMessagesPage*>();
    }
    if (thread && argument == u"name") {
        return thread->args().name.value_or(QString());
    }
    if (auto* ad = qobject_cast<AdDetailPage*>(page) ? qobject_cast<AdDetailPage*>(page)
                                                     : page->findChild<AdDetailPage*>();
        ad && argument == u"platform") {
        return ad->controller().routePlatform();
    }
    if (auto* rule = qobject_cast<DecisionDetailPage*>(page)
                         ? qobject_cast<DecisionDetailPage*>(page)
                         : page->findChild<DecisionDetailPage*>();
        rule && argument == u"id") {
        return rule->controller().id();
    }
    if (auto* reports = qobject_cast<ReportsPage*>(page) ? qobject_cast<ReportsPage*>(page)
                                                         : page->findChild<ReportsPage*>();
        reports && argument == u"kind") {
        return ReportRules::kindName(reports->controller().kind());
    }
    if (auto* contact = qobject_cast<ContactDetailPage*>(page)
                            ? qobject_cast<ContactDetailPage*>(page)
                            : page->findChild<ContactDetailPage*>();
        contact && argument == u"id") {
        return contact->controller()->contactId();
    }
    if (auto* edit = qobject_cast<EditContactPage*>(page) ? qobject_cast<EditContactPage*>(page)
                                                          : page->findChild<EditContactPage*>();
        edit && argument == u"id") {
        return edit->controller()->contactId();
    }
    if (auto* cameras = qobject_cast<CameraEnvironmentPage*>(page)
                            ? qobject_cast<CameraEnvironmentPage*>(page)
                            : page->findChild<CameraEnvironmentPage*>();
        cameras && argument == u"cameraId") {
        return cameras->controller()->routeCameraId().value_or(QString());
    }
    if (auto* editor = qobject_cast<TeamMemberEditPage*>(page)
                           ? qobject_cast<TeamMemberEditPage*>(page)
                           : page->findChild<TeamMemberEditPage*>();
        editor && argument == u"userId") {
        return editor->controller()->userId();
    }
    return u"(not taken)"_s;
}

PlaceholderPage* currentPlaceholder(const AppRouter& router)
{
    QWidget* page = router.currentPage();
    if (auto* placeholder = qobject_cast<PlaceholderPage*>(page)) {
        return placeholder;
    }
    return page ? page->findChild<PlaceholderPage*>() : nullptr;
}

} // namespace

// The route table inside the real router: locations as typed reach their pages with their
// parameters, through the aliases and redirects.
class TestRouteTableNavigation final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void locationsReachTheirPages_data();
    void locationsReachTheirPages();
    void signedOutAliasesStayOpen_data();
    void signedOutAliasesStayOpen();
    void conversationReceivesTheHandoff();
    void teamMembersByRouteKey_data();
    void teamMembersByRouteKey();

private:
    std::unique_ptr<RouterTest::RouterEnv> m_env;
    std::unique_ptr<RootStateHolders> m_holders;
};

void TestRouteTableNavigation::init()
{
    m_env = std::make_unique<RouterTest::RouterEnv>();
    m_holders = std::make_unique<RootStateHolders>();
}

void TestRouteTableNavigation::cleanup()
{
    m_holders.reset();
    m_env.reset();
}

void TestRouteTableNavigation::locationsReachTheirPages_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("finalLocation");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("argument"); // empty: none checked
    QTest::addColumn<QString>("value");
    QTest::newRow("contact detail") << u"/contacts/42"_s << 1000 << u"/contacts/42"_s
                                    << u"ContactDetailPage"_s << u"id"_s << u"42"_s;
    QTest::newRow("new contact before the id route")
        << u"/contacts/new"_s << 1000 << u"/contacts/new"_s << u"NewContactPage"_s << QString()
        << QString();
    QTest::newRow("contact edit") << u"/contacts/42/edit"_s << 1000 << u"/contacts/42/edit"_s
                                  << u"EditContactPage"_s << u"id"_s << u"42"_s;
    QTest::newRow("pending actions become approvals")
        << u"/pending-actions?filter=amplify&page=2"_s << 1000
        << u"/approvals?lens=amplify&page=2"_s << u"ApprovalsPage"_s << u"lens"_s << u"all"_s;
    QTest::newRow("zone shows its camera")
        << u"/restaurant/zone/z9"_s << 1000 << u"/cameras/z9"_s << u"CameraEnvironmentPage"_s
        << u"cameraId"_s << u"z9"_s;
    QTest::newRow("decision edit") << u"/decisions/d1/edit"_s << 1000 << u"/decisions/d1"_s
                                   << u"DecisionDetailPage"_s << u"id"_s << u"d1"_s;
    QTest::newRow("goal drops its id")
        << u"/goals/g1"_s << 1000 << u"/goals"_s << u"GoalsPage"_s << QString() << QString();
    QTest::newRow("reports") << u"/reports"_s << 1000 << u"/reports/by-subject"_s
                             << u"ReportsPage"_s << u"kind"_s << u"subjects"_s;
    QTest::newRow("notifications approval tab")
        << u"/notifications?tab=approval"_s << 1000 << u"/approvals"_s << u"ApprovalsPage"_s
        << QString() << QString();
    QTest::newRow("team member edit")
        << u"/team/member/u7/edit"_s << 1000 << u"/team/member/u7/edit"_s << u"TeamMemberEditPage"_s
        << u"userId"_s << u"u7"_s;
    QTest::newRow("ad detail child") << u"/ads/p1/123"_s << 1000 << u"/ads/p1/123"_s
                                     << u"AdDetailPage"_s << u"platform"_s << u"p1"_s;
    QTest::newRow("screen awareness settings")
        << u"/settings/screen-awareness"_s << 1000 << u"/settings/screen-awareness"_s
        << u"DesktopContextSettingsPage"_s << QString() << QString();
    QTest::newRow("settings expanded") << u"/settings"_s << 840 << u"/settings/accounts"_s
                                       << u"AccountsConnectionsPage"_s << QString() << QString();
    QTest::newRow("settings narrow")
        << u"/settings"_s << 600 << u"/settings"_s << u"SettingsPage"_s << QString() << QString();
    QTest::newRow("dashboard narrow") << u"/dashboard"_s << 839 << u"/unified-home"_s
                                      << u"UnifiedHomePage"_s << QString() << QString();
    QTest::newRow("dashboard expanded") << u"/dashboard"_s << 840 << u"/dashboard"_s
                                        << u"V2DashboardPage"_s << QString() << QString();
    QTest::newRow("home alias") << u"/home"_s << 1000 << u"/unified-home"_s << u"DesktopHomePage"_s
                                << QString() << QString();
    QTest::newRow("encoded message query")
        << u"/messaging/m1?name=Ann%20Lee"_s << 1000 << u"/messaging/m1?name=Ann%20Lee"_s
        << u"ConversationMessagesPage"_s << u"name"_s << u"Ann Lee"_s;
    QTest::newRow("studio editor typed")
        << u"/documents/video/f1/compose"_s << 1000 << u"/documents/video/f1/compose"_s
        << u"StudioMissingArtifactPage"_s << QString()
        << u"Couldn't open this video. Go back and try again."_s;
}

void TestRouteTableNavigation::locationsReachTheirPages()
{
    QFETCH(QString, location);
    QFETCH(int, width);
    QFETCH(QString, finalLocation);
    QFETCH(QString, title);
    QFETCH(QString, argument);
    QFETCH(QString, value);
    authState().setAuthenticated(true);
    auto router = makeTableRouter(m_holders.get(), width);
    router->go(location);
    QCOMPARE(router->location(), finalLocation);
    PlaceholderPage* page = currentPlaceholder(*router);
    if (!page) {
        // A built page: its class, and no placeholder arguments to check.
        QVERIFY(router->currentPage());
        QVERIFY2(RouteTableTest::showsPageOfClass(router->currentPage(), title), qPrintable(title));
        // A built page that takes the argument reads it from the location.
        QCOMPARE(builtPageArgument(router->currentPage(), argument),
                 argument.isEmpty() ? QString() : value);
        if (auto* missing = router->currentPage()->findChild<StudioMissingArtifactPage*>();
            missing ||
            (missing = qobject_cast<StudioMissingArtifactPage*>(router->currentPage()))) {
            QCOMPARE(missing->message(), value);
        }
        return;
    }
    QCOMPARE(page->title(), title);
    if (!argument.isEmpty()) {
        const PlaceholderArgument* shown = page->argument(argument);
        QVERIFY(shown);
        QCOMPARE(shown->value, std::optional<QString>(value));
    }
}

void TestRouteTableNavigation::signedOutAliasesStayOpen_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("finalLocation");
    QTest::addColumn<QString>("title");
    QTest::newRow("help") << u"/help"_s << u"/contact"_s << u"ContactUsPage"_s;
    QTest::newRow("welcome") << u"/onboarding/welcome"_s << u"/onboarding/persona-pick"_s
                             << u"OnboardingPersonaPickPage"_s;
    QTest::newRow("support entry needs sign-in")
        << u"/support/enter"_s << u"/login"_s << u"LoginScreen"_s;
}

void TestRouteTableNavigation::signedOutAliasesStayOpen()
{
    QFETCH(QString, location);
    QFETCH(QString, finalLocation);
    QFETCH(QString, title);
    auto router = makeTableRouter(m_holders.get(), 1000);
    router->go(location);
    QCOMPARE(router->location(), finalLocation);
    // Built pages are named by their class; pages still to come by their placeholder's title.
    QWidget* current = router->currentPage();
    QVERIFY(current);
    if (PlaceholderPage* page = currentPlaceholder(*router)) {
        QCOMPARE(page->title(), title);
    } else {
        QVERIFY2(RouteTableTest::showsPageOfClass(current, title), qPrintable(title));
    }
}

void TestRouteTableNavigation::conversationReceivesTheHandoff()
{
    authState().setAuthenticated(true);
    auto router = makeTableRouter(m_holders.get(), 1000);
    router->go(u"/dashboard"_s);
    ConversationHandoff handoff;
    handoff.seedText = u"seed"_s;
    router->push(AppRouter::conversationLocationFor(u"a & b"_s), handoff);
    QWidget* current = router->currentPage();
    QVERIFY(current);
    auto* page = qobject_cast<ConversationDetailPage*>(current);
    if (!page) {
        page = current->findChild<ConversationDetailPage*>();
    }
    QVERIFY(page);
    QCOMPARE(page->query(), std::optional<QString>(u"a & b"_s));
    QCOMPARE(page->conversationId(), std::optional<QString>());
    QCOMPARE(page->seedText(), std::optional<QString>(u"seed"_s));
}

void TestRouteTableNavigation::teamMembersByRouteKey_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("finalLocation");
    // A member with no permission at all; the home route of a member is the layout's home.
    QTest::newRow("goal alias checked before it redirects") << u"/goals/g1"_s << u"/dashboard"_s;
    QTest::newRow("new contact checked by the list's key") << u"/contacts/new"_s << u"/dashboard"_s;
    QTest::newRow("strategies checked as goals") << u"/strategies?goalId=g1"_s << u"/dashboard"_s;
    QTest::newRow("template form") << u"/configurations/sms-templates/edit"_s << u"/dashboard"_s;
    QTest::newRow("subjects open") << u"/subjects"_s << u"/subjects"_s;
    QTest::newRow("input streams open") << u"/input-streams?provider=x&health=degraded"_s
                                        << u"/input-streams?provider=x&health=degraded"_s;
    QTest::newRow("reports open") << u"/reports/special"_s << u"/reports/mentions"_s;
    QTest::newRow("routines open") << u"/routines"_s << u"/routines"_s;
}

void TestRouteTableNavigation::teamMembersByRouteKey()
{
    QFETCH(QString, location);
    QFETCH(QString, finalLocation);
    authState().setAuthenticated(true);
    m_env->joinTeam(*m_holders, nlohmann::ordered_json::object());
    auto router = makeTableRouter(m_holders.get(), 1000);
    router->go(location);
    QCOMPARE(router->location(), finalLocation);
}

KELD_TEST(TestRouteTableNavigation);
#include "tst_route_table_navigation.moc"
