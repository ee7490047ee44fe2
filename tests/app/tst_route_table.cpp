#include "support/test_registry.h"

#include "app/router/approvals_query_rewrite.h"
#include "app/router/route_table.h"
#include "config/env_config.h"
#include "models/session_context.h"
#include "state/team_context_view_model.h"
#include "support/message_capture.h"
#include "tst_route_table_support.h"

#include <QScopeGuard>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;
using namespace RouteTableTest;

class TestRouteTable final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shellEntriesInMatchingOrder();
    void childRoutes_data();
    void childRoutes();
    void outsideShellRoutesInOrder();
    void aliasesRedirect_data();
    void aliasesRedirect();
    void approvalsRewrite_data();
    void approvalsRewrite();
    void routePermissionKeys_data();
    void routePermissionKeys();
    void transitions_data();
    void transitions();
    void notificationsRedirect_data();
    void notificationsRedirect();
    void layoutRedirects_data();
    void layoutRedirects();
    void devRoutesClosedInProduction_data();
    void devRoutesClosedInProduction();
};

void TestRouteTable::shellEntriesInMatchingOrder()
{
    const QStringList expected{u"/home"_s,
                               u"/dashboard"_s,
                               u"/scope"_s,
                               u"/insight/:layoutId"_s,
                               u"/cameras"_s,
                               u"/farm/shed/:shedId"_s,
                               u"/restaurant/zone/:zoneId"_s,
                               u"/retail/zone/:zoneId"_s,
                               u"/ccc"_s,
                               u"/onboarding"_s,
                               u"/onboarding/summary"_s,
                               u"/onboarding/qa-test"_s,
                               u"/updates"_s,
                               u"/updates/:id"_s,
                               u"/reviews"_s,
                               u"/reviews/:provider/:reviewId"_s,
                               u"/office"_s,
                               u"/tasks"_s,
                               u"/tasks/:id"_s,
                               u"/team"_s,
                               u"/calendar"_s,
                               u"/content"_s,
                               u"/conversation/:id"_s,
                               u"/profile"_s,
                               u"/profile/research-context"_s,
                               u"/profile/playbooks"_s,
                               u"/profile/playbooks/library"_s,
                               u"/profile/playbooks/library/:tag"_s,
                               u"/profile/brand-kit"_s,
                               u"/profile/what-i-make"_s,
                               u"/profile/help"_s,
                               u"/profile/help/prompts"_s,
                               u"/profile/help/howtos"_s,
                               u"/profile/memory"_s,
                               u"/profile/operates-subjects"_s,
                               u"/profile/competitors"_s,
                               u"/profile/track/:type"_s,
                               u"/profile/track/:type/add"_s,
                               u"/profile/instructions/:key"_s,
                               u"/profile/relevance"_s,
                               u"/ads"_s,
                               u"/analytics"_s,
                               u"/audit"_s,
                               u"/mentions"_s,
                               u"/mentions/current"_s,
                               u"/mentions/reports/:reportId"_s,
                               u"/audit/:reportId"_s,
                               u"/automation"_s,
                               u"/settings"_s,
                               u"/delete-account"_s,
                               u"/notes"_s,
                               u"/notes/:id"_s,
                               u"/documents"_s,
                               u"/decisions"_s,
                               u"/decisions/:id"_s,
                               u"/decisions/:id/edit"_s,
                               u"/goals"_s,
                               u"/goals/library"_s,
                               u"/goals/:id"_s,
                               u"/setup-hub"_s,
                               u"/reports"_s,
                               u"/reports/by-subject"_s,
                               u"/reports/by-goal"_s,
                               u"/reports/mentions"_s,
                               u"/reports/social"_s,
                               u"/reports/special"_s,
                               u"/reports/:reportId"_s,
                               u"/strategies"_s,
                               u"/strategies/:id"_s,
                               u"/routines"_s,
                               u"/routines/library"_s,
                               u"/sequences"_s,
                               u"/sequences/library"_s,
                               u"/sequences/library/:tag"_s,
                               u"/sequences/:id"_s,
                               u"/projects"_s,
                               u"/projects/:id"_s,
                               u"/configurations/whatsapp-templates"_s,
                               u"/configurations/whatsapp-templates/edit"_s,
                               u"/configurations/email-templates"_s,
                               u"/configurations/email-templates/edit"_s,
                               u"/configurations/sms-templates"_s,
                               u"/configurations/sms-templates/edit"_s,
                               u"/configurations/voice-templates"_s,
                               u"/configurations/voice-templates/edit"_s,
                               u"/pipeline"_s,
                               u"/subjects"_s,
                               u"/input-streams"_s,
                               u"/digests"_s,
                               u"/digest/latest"_s,
                               u"/digest/:id"_s,
                               u"/approvals"_s,
                               u"/amplify"_s,
                               u"/notifications"_s,
                               u"/_dev/onboarding-lab"_s,
                               u"/_dev/watch-plan"_s,
                               u"/_dev/connection-plan"_s,
                               u"/_dev/plan-sheets"_s,
                               u"/_dev/review-plan"_s,
                               u"/_dev/rules-plan"_s,
                               u"/_dev/brand-kit"_s,
                               u"/_dev/strategy-card"_s,
                               u"/pending-action/:id"_s,
                               u"/broadcast/activity"_s,
                               u"/broadcast/notifications"_s,
                               u"/pending-actions"_s,
                               u"/broadcast/saga/:sagaId"_s,
                               u"/broadcast/:broadcastId"_s,
                               u"/your-activity"_s,
                               u"/your-activity/:platform/:platformUserId"_s,
                               u"/messaging"_s,
                               u"/emails"_s,
                               u"/emails/:threadKey"_s,
                               u"/messaging/:conversationId"_s,
                               u"/chat"_s,
                               u"/associates"_s,
                               u"/my-leaders"_s,
                               u"/my-keld-card"_s,
                               u"/quobel-card"_s,
                               u"/my-supporters"_s,
                               u"/contacts"_s,
                               u"/contact-lists/new"_s,
                               u"/contact-lists/:id"_s,
                               u"/contacts/new"_s,
                               u"/contacts/:id"_s,
                               u"/contacts/:id/edit"_s,
                               u"/debug/fcm"_s,
                               u"/team-selector"_s,
                               u"/team-member-home"_s,
                               u"/supporter-home"_s,
                               u"/chat-home"_s,
                               u"/switching"_s,
                               u"/unified-home"_s};
    MessageCapture capture;
    QStringList actual;
    for (const RouteEntry& entry : RouteTable::shellRoutes()) {
        actual.append(entry.path);
    }
    QCOMPARE(actual, expected);
    // Every row of the area tables has its place in the order.
    QCOMPARE(capture.lines.filter(u"[RouteTable]"_s), QStringList());
}

void TestRouteTable::childRoutes_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QStringList>("children");
    QTest::newRow("unified home") << u"/unified-home"_s << QStringList{u"profile"_s, u"ccc"_s};
    QTest::newRow("cameras") << u"/cameras"_s << QStringList{u":cameraId"_s};
    QTest::newRow("team") << u"/team"_s << QStringList{u"member/:userId"_s};
    QTest::newRow("team member") << u"/team/member/:userId"_s << QStringList{u"edit"_s};
    QTest::newRow("competitors") << u"/profile/competitors"_s
                                 << QStringList{u":competitorUserId"_s};
    QTest::newRow("ads") << u"/ads"_s << QStringList{u":platform/:campaignId"_s};
    QTest::newRow("analytics") << u"/analytics"_s << QStringList{u"campaigns"_s};
    QTest::newRow("settings") << u"/settings"_s << QStringList{u"accounts"_s,
                                                               u"privacy"_s,
                                                               u"screen-awareness"_s,
                                                               u"ai-and-your-data"_s,
                                                               u"diagnostics"_s,
                                                               u"notifications"_s,
                                                               u"theme"_s,
                                                               u"contact"_s};
    QTest::newRow("diagnostics") << u"/settings/diagnostics"_s << QStringList{u"copy"_s};
}

void TestRouteTable::childRoutes()
{
    QFETCH(QString, parent);
    QFETCH(QStringList, children);
    const QList<FoundRoute> routes = allRoutes();
    const FoundRoute* found = findRoute(routes, parent);
    QVERIFY2(found, qPrintable(parent));
    QStringList actual;
    for (const RouteEntry& child : found->entry->routes) {
        actual.append(child.path);
    }
    QCOMPARE(actual, children);
}

void TestRouteTable::outsideShellRoutesInOrder()
{
    QStringList fixed;
    for (const RouteEntry& entry : RouteTable::outsideShellRoutes()) {
        fixed.append(entry.path);
    }
    QCOMPARE(
        fixed,
        (QStringList{u"/login"_s, u"/compact"_s, u"/collect-email"_s, u"/contact"_s, u"/help"_s,
                     u"/reset-password"_s, u"/support-join/:cardId"_s, u"/support/join/:cardId"_s,
                     u"/support/enter"_s, u"/documents/deck/:fileId/editor"_s,
                     u"/documents/magazine/:fileId/editor"_s, u"/documents/image/:fileId/editor"_s,
                     u"/documents/video/:fileId/editor"_s, u"/documents/video/:fileId/compose"_s,
                     u"/documents/video/:fileId/scenes"_s}));

    QStringList studio;
    for (const RouteEntry& entry : RouteTable::studioEditorRoutes()) {
        studio.append(entry.path);
    }
    QCOMPARE(studio, QStringList{u"/documents/manuscript/:fileId/editor"_s});

    QStringList onboarding;
    for (const RouteEntry& entry : RouteTable::onboardingOutsideShellRoutes()) {
        onboarding.append(entry.path);
    }
    const QStringList onboardingExpected{u"/post-auth-choice"_s,
                                         u"/onboarding/vertical"_s,
                                         u"/onboarding/vertical/ready"_s,
                                         u"/onboarding/vertical/qa"_s,
                                         u"/onboarding/ai-consent"_s,
                                         u"/onboarding/welcome"_s,
                                         u"/onboarding/persona-pick"_s,
                                         u"/onboarding/module-picker"_s,
                                         u"/onboarding/team-invites"_s,
                                         u"/onboarding/walker"_s,
                                         u"/onboarding/research"_s,
                                         u"/onboarding/research/interview"_s,
                                         u"/onboarding/connect"_s,
                                         u"/onboarding/achievement-proposal"_s,
                                         u"/onboarding/conditional-connect"_s,
                                         u"/onboarding/footprint"_s,
                                         u"/onboarding/subjects"_s,
                                         u"/onboarding/competitors"_s,
                                         u"/onboarding/important-dates"_s,
                                         u"/onboarding/goals"_s,
                                         u"/onboarding/strategize"_s,
                                         u"/onboarding/watch-plan"_s,
                                         u"/onboarding/connection-plan"_s,
                                         u"/onboarding/plan-sheets"_s,
                                         u"/onboarding/review-plan"_s,
                                         u"/onboarding/rules-plan"_s,
                                         u"/onboarding/brand-kit"_s,
                                         u"/onboarding/area-cards"_s,
                                         u"/onboarding/tracking-plan"_s,
                                         u"/onboarding/decisions-plan"_s,
                                         u"/onboarding/complete"_s,
                                         u"/landing/stub"_s};
    QCOMPARE(onboarding, onboardingExpected);
}

void TestRouteTable::aliasesRedirect_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("permissionKey");
    const QString none;
    QTest::newRow("help") << u"/help"_s << u"/help"_s << u"/contact"_s << none;
    QTest::newRow("welcome") << u"/onboarding/welcome"_s << u"/onboarding/welcome"_s
                             << u"/onboarding/persona-pick"_s << none;
    QTest::newRow("home") << u"/home"_s << u"/home"_s << u"/unified-home"_s << none;
    QTest::newRow("team member home")
        << u"/team-member-home"_s << u"/team-member-home"_s << u"/unified-home"_s << none;
    QTest::newRow("supporter home")
        << u"/supporter-home"_s << u"/supporter-home"_s << u"/unified-home"_s << none;
    QTest::newRow("chat home") << u"/chat-home"_s << u"/chat-home"_s << u"/unified-home"_s << none;
    QTest::newRow("farm shed") << u"/farm/shed/s1"_s << u"/farm/shed/:shedId"_s << u"/cameras/s1"_s
                               << none;
    QTest::newRow("restaurant zone")
        << u"/restaurant/zone/z9"_s << u"/restaurant/zone/:zoneId"_s << u"/cameras/z9"_s << none;
    QTest::newRow("retail zone") << u"/retail/zone/r2"_s << u"/retail/zone/:zoneId"_s
                                 << u"/cameras/r2"_s << none;
    QTest::newRow("zone id stays one segment")
        << u"/retail/zone/a%2Fb"_s << u"/retail/zone/:zoneId"_s << u"/cameras/a%2Fb"_s << none;
    QTest::newRow("ccc") << u"/ccc"_s << u"/ccc"_s << u"/tasks"_s << none;
    QTest::newRow("office") << u"/office"_s << u"/office"_s << u"/tasks"_s << none;
    QTest::newRow("decision edit")
        << u"/decisions/d1/edit"_s << u"/decisions/:id/edit"_s << u"/decisions/d1"_s << none;
    QTest::newRow("goal drops its id")
        << u"/goals/g1"_s << u"/goals/:id"_s << u"/goals"_s << u"/goals"_s;
    QTest::newRow("reports") << u"/reports"_s << u"/reports"_s << u"/reports/by-subject"_s
                             << u"/reports"_s;
    QTest::newRow("special reports") << u"/reports/special"_s << u"/reports/special"_s
                                     << u"/reports/mentions"_s << u"/reports"_s;
    QTest::newRow("pending actions")
        << u"/pending-actions?filter=amplify&page=2"_s << u"/pending-actions"_s
        << u"/approvals?lens=amplify&page=2"_s << none;
    QTest::newRow("broadcast notifications without query")
        << u"/broadcast/notifications"_s << u"/broadcast/notifications"_s << u"/approvals"_s
        << none;
    QTest::newRow("broadcast notifications with filter")
        << u"/broadcast/notifications?filter=x%20y"_s << u"/broadcast/notifications"_s
        << u"/approvals?lens=x%20y"_s << none;
    QTest::newRow("broadcast") << u"/broadcast/b7"_s << u"/broadcast/:broadcastId"_s
                               << u"/broadcast/activity"_s << none;
    QTest::newRow("quobel card") << u"/quobel-card"_s << u"/quobel-card"_s << u"/my-keld-card"_s
                                 << none;
}

void TestRouteTable::aliasesRedirect()
{
    QFETCH(QString, location);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QFETCH(QString, permissionKey);
    const QList<FoundRoute> routes = allRoutes();
    const FoundRoute* found = findRoute(routes, pattern);
    QVERIFY2(found, qPrintable(pattern));
    QVERIFY2(!found->entry->builder, "an alias has no page of its own");
    QVERIFY(found->entry->redirect);
    QCOMPARE(found->entry->redirect(stateFor(location, pattern)), std::optional<QString>(expected));
    QCOMPARE(found->entry->permissionKey.value_or(QString()), permissionKey);
}

void TestRouteTable::approvalsRewrite_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no query") << u"/pending-actions"_s << u"/approvals"_s;
    QTest::newRow("empty query") << u"/pending-actions?"_s << u"/approvals"_s;
    QTest::newRow("filter and page")
        << u"/pending-actions?filter=amplify&page=2"_s << u"/approvals?lens=amplify&page=2"_s;
    QTest::newRow("every filter item")
        << u"/pending-actions?filter=a&filter=b"_s << u"/approvals?lens=a&lens=b"_s;
    QTest::newRow("encoding kept")
        << u"/pending-actions?filter=a%26b&q=x+y"_s << u"/approvals?lens=a%26b&q=x+y"_s;
    QTest::newRow("key ending in filter kept")
        << u"/pending-actions?prefilter=a"_s << u"/approvals?prefilter=a"_s;
    QTest::newRow("value holding filter= kept")
        << u"/pending-actions?q=filter=a"_s << u"/approvals?q=filter=a"_s;
}

void TestRouteTable::approvalsRewrite()
{
    QFETCH(QString, location);
    QFETCH(QString, expected);
    QCOMPARE(approvalsLocationFor(location), expected);
}

void TestRouteTable::routePermissionKeys_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("routeKey");
    QTest::newRow("tasks detail") << u"/tasks/:id"_s << u"/tasks"_s;
    QTest::newRow("team member edit") << u"/team/member/:userId/edit"_s << u"/team"_s;
    QTest::newRow("calendar") << u"/calendar"_s << u"/calendar"_s;
    QTest::newRow("content") << u"/content"_s << u"/content"_s;
    QTest::newRow("notes detail") << u"/notes/:id"_s << u"/notes"_s;
    QTest::newRow("documents") << u"/documents"_s << u"/documents"_s;
    QTest::newRow("report detail") << u"/reports/:reportId"_s << u"/reports"_s;
    QTest::newRow("digests") << u"/digests"_s << u"/digests"_s;
    QTest::newRow("latest digest") << u"/digest/latest"_s << u"/digest"_s;
    QTest::newRow("strategy detail") << u"/strategies/:id"_s << u"/goals"_s;
    QTest::newRow("decision detail") << u"/decisions/:id"_s << u"/decisions"_s;
    QTest::newRow("sms template form")
        << u"/configurations/sms-templates/edit"_s << u"/configurations/sms-templates"_s;
    QTest::newRow("new contact") << u"/contacts/new"_s << u"/contacts"_s;
    QTest::newRow("contact list") << u"/contact-lists/:id"_s << u"/contacts"_s;
    QTest::newRow("ad detail") << u"/ads/:platform/:campaignId"_s << u"/analytics"_s;
    QTest::newRow("audit detail") << u"/audit/:reportId"_s << u"/analytics"_s;
    QTest::newRow("mentions report") << u"/mentions/reports/:reportId"_s << u"/analytics"_s;
    QTest::newRow("conversation") << u"/conversation/:id"_s << u"/conversation"_s;
    QTest::newRow("chat") << u"/chat"_s << u"/chat"_s;
    QTest::newRow("update detail") << u"/updates/:id"_s << u"/updates"_s;
    QTest::newRow("my leaders") << u"/my-leaders"_s << u"/my-leaders"_s;
    QTest::newRow("my supporters") << u"/my-supporters"_s << u"/my-supporters"_s;
    QTest::newRow("associates") << u"/associates"_s << u"/associates"_s;
    QTest::newRow("support card") << u"/my-keld-card"_s << u"/my-keld-card"_s;
    QTest::newRow("brand kit") << u"/profile/brand-kit"_s << u"/profile/brand-kit"_s;
    QTest::newRow("what I make") << u"/profile/what-i-make"_s << u"/profile/what-i-make"_s;
    QTest::newRow("routines unchecked") << u"/routines"_s << QString();
    QTest::newRow("reviews unchecked") << u"/reviews"_s << QString();
    QTest::newRow("settings unchecked") << u"/settings/theme"_s << QString();
}

void TestRouteTable::routePermissionKeys()
{
    QFETCH(QString, pattern);
    QFETCH(QString, routeKey);
    const QList<FoundRoute> routes = allRoutes();
    const FoundRoute* found = findRoute(routes, pattern);
    QVERIFY2(found, qPrintable(pattern));
    QCOMPARE(found->entry->permissionKey.value_or(QString()), routeKey);
}

void TestRouteTable::transitions_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("transition"); // -1: plain builder
    QTest::newRow("unified home plain") << u"/unified-home"_s << -1;
    QTest::newRow("unified profile")
        << u"/unified-home/profile"_s << int(RouteTransition::slideFromLeft);
    QTest::newRow("onboarding scale") << u"/onboarding"_s << int(RouteTransition::scale);
    QTest::newRow("relevance") << u"/profile/relevance"_s << int(RouteTransition::slideFromRight);
    QTest::newRow("login plain") << u"/login"_s << -1;
    QTest::newRow("switching plain") << u"/switching"_s << -1;
    QTest::newRow("task detail fade") << u"/tasks/:id"_s << int(RouteTransition::fade);
    QTest::newRow("fcm platform") << u"/debug/fcm"_s << int(RouteTransition::platformAware);
}

void TestRouteTable::transitions()
{
    QFETCH(QString, pattern);
    QFETCH(int, transition);
    const QList<FoundRoute> routes = allRoutes();
    const FoundRoute* found = findRoute(routes, pattern);
    QVERIFY2(found, qPrintable(pattern));
    QCOMPARE(found->entry->transition ? int(*found->entry->transition) : -1, transition);
}

void TestRouteTable::notificationsRedirect_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("expected"); // empty: no redirect
    QTest::newRow("approval amplify")
        << u"/notifications?tab=approval&filter=amplify"_s << u"/amplify"_s;
    QTest::newRow("approval") << u"/notifications?tab=approval"_s << u"/approvals"_s;
    QTest::newRow("approval other filter")
        << u"/notifications?tab=approval&filter=x"_s << u"/approvals"_s;
    QTest::newRow("mentions stays") << u"/notifications?tab=mentions"_s << QString();
    QTest::newRow("no tab stays") << u"/notifications"_s << QString();
}

void TestRouteTable::notificationsRedirect()
{
    QFETCH(QString, location);
    QFETCH(QString, expected);
    const QList<FoundRoute> routes = allRoutes();
    const FoundRoute* found = findRoute(routes, u"/notifications"_s);
    QVERIFY(found && found->entry->redirect);
    const std::optional<QString> result =
        found->entry->redirect(stateFor(location, u"/notifications"_s));
    QCOMPARE(result.value_or(QString()), expected);
}

void TestRouteTable::layoutRedirects_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("width");
    QTest::addColumn<QString>("expected"); // empty: no redirect
    QTest::newRow("dashboard narrow") << u"/dashboard"_s << 839.0 << u"/unified-home"_s;
    QTest::newRow("dashboard expanded") << u"/dashboard"_s << 840.0 << QString();
    QTest::newRow("scope narrow") << u"/scope"_s << 839.0 << u"/unified-home"_s;
    QTest::newRow("scope expanded") << u"/scope"_s << 840.0 << QString();
    QTest::newRow("settings expanded") << u"/settings"_s << 840.0 << u"/settings/accounts"_s;
    QTest::newRow("settings narrow") << u"/settings"_s << 600.0 << QString();
    QTest::newRow("settings child expanded") << u"/settings/theme"_s << 840.0 << QString();
    QTest::newRow("screen awareness expanded")
        << u"/settings/screen-awareness"_s << 840.0 << QString();
}

void TestRouteTable::layoutRedirects()
{
    QFETCH(QString, pattern);
    QFETCH(double, width);
    QFETCH(QString, expected);
    const QList<FoundRoute> routes = allRoutes();
    const FoundRoute* found = findRoute(routes, pattern);
    QVERIFY2(found, qPrintable(pattern));
    RouterState state = stateFor(pattern, pattern);
    state.context.windowWidth = width;
    // The router runs the redirects of the chain from the outermost; the first location wins.
    std::optional<QString> result;
    for (const RouteEntry* entry : found->chain) {
        if (entry->redirect && (result = entry->redirect(state))) {
            break;
        }
    }
    QCOMPARE(result.value_or(QString()), expected);
}

void TestRouteTable::devRoutesClosedInProduction_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<Environment>("environment");
    QTest::addColumn<bool>("demo");
    QTest::addColumn<QString>("expected"); // empty: the page opens
    // Gated: closed in production outside a demo workspace.
    for (const QString& pattern : {u"/_dev/onboarding-lab"_s, u"/onboarding/qa-test"_s}) {
        QTest::addRow("%s in production", qPrintable(pattern))
            << pattern << Environment::production << false << u"/"_s;
        QTest::addRow("%s in a production demo workspace", qPrintable(pattern))
            << pattern << Environment::production << true << QString();
        QTest::addRow("%s in development", qPrintable(pattern))
            << pattern << Environment::development << false << QString();
    }
    // Open to every signed-in user in every environment.
    const QStringList open{u"/_dev/watch-plan"_s,   u"/_dev/connection-plan"_s,
                           u"/_dev/plan-sheets"_s,  u"/_dev/review-plan"_s,
                           u"/_dev/rules-plan"_s,   u"/_dev/brand-kit"_s,
                           u"/_dev/strategy-card"_s};
    for (const QString& pattern : open) {
        QTest::addRow("%s in production", qPrintable(pattern))
            << pattern << Environment::production << false << QString();
        QTest::addRow("%s in development", qPrintable(pattern))
            << pattern << Environment::development << false << QString();
    }
    // The push diagnostics stay closed in production, a demo workspace too.
    const QString fcm = u"/debug/fcm"_s;
    QTest::addRow("%s in production", qPrintable(fcm))
        << fcm << Environment::production << false << u"/"_s;
    QTest::addRow("%s in a production demo workspace", qPrintable(fcm))
        << fcm << Environment::production << true << u"/"_s;
    QTest::addRow("%s in development", qPrintable(fcm))
        << fcm << Environment::development << false << QString();
}

void TestRouteTable::devRoutesClosedInProduction()
{
    QFETCH(QString, pattern);
    QFETCH(Environment, environment);
    QFETCH(bool, demo);
    QFETCH(QString, expected);
    const auto restore = qScopeGuard([] {
        EnvConfig::setEnvironmentForTesting(Environment::local);
        TeamContextViewModel::setSessionSourceForTesting({});
    });
    EnvConfig::setEnvironmentForTesting(environment);
    TeamContextViewModel::setSessionSourceForTesting([demo]() -> std::optional<SessionContext> {
        return SessionContext::fromJson(nlohmann::ordered_json{{"isDemoAccount", demo}});
    });
    TeamContextViewModel team;

    const QList<FoundRoute> routes = allRoutes();
    const FoundRoute* found = findRoute(routes, pattern);
    QVERIFY2(found && found->entry->builder, qPrintable(pattern));
    RouterState state = stateFor(pattern, pattern);
    state.context.teamContext = &team;
    const std::optional<QString> redirect =
        found->entry->redirect ? found->entry->redirect(state) : std::nullopt;
    QCOMPARE(redirect.value_or(QString()), expected);
}

KELD_TEST(TestRouteTable);
#include "tst_route_table.moc"
