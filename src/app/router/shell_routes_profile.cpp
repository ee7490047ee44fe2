#include "app/router/route_table_parts.h"

#include "app/router/builders/document_builders.h"
#include "app/router/builders/settings_builders.h"
#include "pages/notes/note_pages.h"
#include "app/router/builders/profile_builders.h"
#include "app/router/builders/report_builders.h"

using namespace Qt::Literals::StringLiterals;

namespace RouteTableParts {

namespace {

using T = RouteTransition;

// The settings list shows only in narrow layouts: the desktop layout opens the first settings
// page instead. Children never redirect.
std::optional<QString> settingsRedirect(const RouterState& state)
{
    if (state.fullPattern != u"/settings"_s || !isExpanded(state)) {
        return std::nullopt;
    }
    return u"/settings/accounts"_s;
}

RouteEntry::Builder reportsOfKind(const QString& kind)
{
    return [kind](const RouterState& state) { return buildReportsPage(state, kind); };
}

RouteEntry::Builder helpHubItems(const QString& itemType)
{
    return [itemType](const RouterState& state) { return buildHelpHubItemsPage(state, itemType); };
}

} // namespace

std::vector<RouteEntry> profileShellRoutes()
{
    std::vector<RouteEntry> routes;
    // Profile and business knowledge.
    routes.push_back(page(u"/profile"_s, buildProfilePage, T::fade));
    routes.push_back(page(u"/profile/research-context"_s, buildResearchContextRoute, T::fade));
    routes.push_back(page(u"/profile/relevance"_s, buildResearchContextPage, T::slideFromRight));
    routes.push_back(page(u"/profile/playbooks"_s, buildPlaybooksSetupPage, T::fade));
    routes.push_back(
        page(u"/profile/playbooks/library"_s, buildPlaybookLibraryPage, T::fade, Band::yes));
    routes.push_back(page(u"/profile/playbooks/library/:tag"_s, buildPlaybookReadPage, T::fade));
    routes.push_back(page(u"/profile/brand-kit"_s, buildBrandKitPage, T::fade, Band::yes,
                          u"/profile/brand-kit"_s));
    routes.push_back(page(u"/profile/what-i-make"_s, buildWhatIMakePage, T::fade, Band::yes,
                          u"/profile/what-i-make"_s));
    routes.push_back(page(u"/profile/help"_s, buildHelpHubPage, T::fade));
    routes.push_back(page(u"/profile/help/prompts"_s, helpHubItems(u"prompt"_s), T::fade));
    routes.push_back(page(u"/profile/help/howtos"_s, helpHubItems(u"howTo"_s), T::fade));
    routes.push_back(page(u"/profile/memory"_s, buildMemoryPage, T::fade));
    routes.push_back(page(u"/profile/operates-subjects"_s, buildOperatesSubjectsPage, T::fade));
    routes.push_back(
        withChildren(page(u"/profile/competitors"_s, buildCompetitorsPage, T::fade),
                     {page(u":competitorUserId"_s, buildCompetitorDetailPage, T::platformAware)}));
    routes.push_back(page(u"/profile/track/:type"_s, buildTrackerListPage, T::fade));
    routes.push_back(page(u"/profile/track/:type/add"_s, buildTrackerFormPage, T::fade));
    routes.push_back(page(u"/profile/instructions/:key"_s, buildInstructionsRoute, T::fade));

    // Settings. "screen-awareness" opens its settings page; it is the page the screen-awareness
    // status chip and the setup menu send the user to.
    routes.push_back(withChildren(
        withRedirect(page(u"/settings"_s, buildSettingsPage, T::fade), settingsRedirect),
        {page(u"accounts"_s, buildAccountsConnectionsPage, T::platformAware),
         page(u"privacy"_s, buildPrivacySettingsPage, T::platformAware),
         page(u"screen-awareness"_s, buildDesktopContextSettingsPage, T::platformAware),
         page(u"ai-and-your-data"_s, buildAiDataSettingsPage, T::platformAware),
         withChildren(page(u"diagnostics"_s, buildDiagnosticsSettingsPage, T::platformAware),
                      {page(u"copy"_s, buildCopyIdsPage, T::platformAware)}),
         page(u"notifications"_s, buildNotificationsSettingsPage, T::platformAware),
         page(u"theme"_s, buildThemeSettingsPage, T::platformAware),
         page(u"contact"_s, buildSettingsContactPage, T::platformAware)}));

    // Notes and documents.
    routes.push_back(page(u"/notes"_s, buildNotesPage, T::fade, Band::no, u"/notes"_s));
    routes.push_back(
        page(u"/notes/:id"_s, buildNoteDetailPage, T::platformAware, Band::no, u"/notes"_s));
    routes.push_back(page(u"/documents"_s, buildDocumentsPage, T::fade, Band::no, u"/documents"_s));

    // Reports and digests.
    routes.push_back(page(u"/reports/by-subject"_s, reportsOfKind(u"subjects"_s), T::fade, Band::no,
                          u"/reports"_s));
    routes.push_back(
        page(u"/reports/by-goal"_s, reportsOfKind(u"goals"_s), T::fade, Band::no, u"/reports"_s));
    routes.push_back(page(u"/reports/mentions"_s, reportsOfKind(u"mentions"_s), T::fade, Band::no,
                          u"/reports"_s));
    routes.push_back(page(u"/reports/social"_s, reportsOfKind(u"socialMedia"_s), T::fade, Band::no,
                          u"/reports"_s));
    routes.push_back(page(u"/reports/:reportId"_s, buildReportDetailPage, T::platformAware,
                          Band::yes, u"/reports"_s));
    routes.push_back(page(u"/digests"_s, buildDigestsListPage, T::fade, Band::no, u"/digests"_s));
    routes.push_back(page(u"/digest/latest"_s, buildDigestDetailPage, T::platformAware, Band::yes,
                          u"/digest"_s));
    routes.push_back(
        page(u"/digest/:id"_s, buildDigestDetailPage, T::platformAware, Band::yes, u"/digest"_s));
    return routes;
}

} // namespace RouteTableParts
