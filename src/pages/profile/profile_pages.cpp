#include "pages/profile/profile_pages.h"

#include "models/playbook_library_entry.h"
#include "pages/placeholder/route_args.h"
#include "pages/profile/competitor_detail_page.h"
#include "pages/profile/competitors_page.h"
#include "pages/profile/instructions_page.h"
#include "pages/profile/profile_page.h"
#include "pages/profile/research_context_page.h"
#include "pages/profile/what_i_make_page.h"
#include "state/router_state.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {
// The names of the HelpTopic values, in their order.
constexpr std::array kHelpTopics{u"goalsStrategy", u"watching", u"dashboard",     u"checkIns",
                                 u"messaging",     u"office",   u"publishing",    u"teamSupporters",
                                 u"analytics",     u"ads",      u"personalizing", u"research",
                                 u"documents",     u"creating", u"accounts"};

std::optional<QString> helpTopicOf(const RouterState& state)
{
    const std::optional<QString> topic = RouteArgs::query(state, u"topic"_s);
    if (!topic) {
        return std::nullopt;
    }
    for (const char16_t* name : kHelpTopics) {
        if (*topic == QStringView(name)) {
            return *topic;
        }
    }
    return std::nullopt;
}

std::optional<QString> entryOf(const RouterState& state)
{
    const auto* entry = state.extraAs<PlaybookLibraryEntry>();
    return entry ? std::optional<QString>(entry->tag()) : std::nullopt;
}
} // namespace

QWidget* buildProfilePage(const RouterState& state)
{
    (void)state;
    return new ProfilePage;
}

QWidget* buildResearchContextRoute(const RouterState& state)
{
    (void)state;
    return new ResearchContextRoute;
}

QWidget* buildResearchContextPage(const RouterState& state)
{
    (void)state;
    return new ResearchContextPage(QString());
}

QWidget* buildPlaybooksSetupPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"PlaybooksSetupPage"_s);
}

QWidget* buildPlaybookLibraryPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"PlaybookLibraryPage"_s);
}

QWidget* buildPlaybookReadPage(const RouterState& state)
{
    return RouteArgs::placeholder(
        state, u"PlaybookReadPage"_s,
        {{u"tag"_s, RouteArgs::pathOr(state, u"tag"_s, QString())}, {u"entry"_s, entryOf(state)}});
}

QWidget* buildBrandKitPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"BrandKitPage"_s);
}

QWidget* buildWhatIMakePage(const RouterState& state)
{
    (void)state;
    return new WhatIMakePage;
}

QWidget* buildHelpHubPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"HelpHubPage"_s, {{u"topic"_s, helpTopicOf(state)}});
}

QWidget* buildHelpHubItemsPage(const RouterState& state, const QString& itemType)
{
    return RouteArgs::placeholder(state, u"HelpHubPage"_s, {{u"itemType"_s, itemType}});
}

QWidget* buildMemoryPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"MemoryPage"_s);
}

QWidget* buildOperatesSubjectsPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"OperatesSubjectsPage"_s);
}

QWidget* buildCompetitorsPage(const RouterState& state)
{
    (void)state;
    return new CompetitorsPage;
}

QWidget* buildCompetitorDetailPage(const RouterState& state)
{
    return new CompetitorDetailPage(state);
}

QWidget* buildTrackerListPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"TrackerListPage"_s,
                                  {{u"type"_s, RouteArgs::path(state, u"type"_s)}});
}

QWidget* buildTrackerFormPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"TrackerFormPage"_s,
                                  {{u"type"_s, RouteArgs::path(state, u"type"_s)}});
}

QWidget* buildInstructionsRoute(const RouterState& state)
{
    return new InstructionsRoute(state.pathParameters.value(u"key"_s));
}
