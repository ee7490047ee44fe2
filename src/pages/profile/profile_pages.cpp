#include "pages/profile/profile_pages.h"

#include "models/playbook_library_entry.h"
#include "pages/placeholder/route_args.h"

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
    return RouteArgs::placeholder(state, u"ProfilePage"_s);
}

QWidget* buildResearchContextRoute(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"ResearchContextRoute"_s);
}

QWidget* buildResearchContextPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"ResearchContextPage"_s);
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
    return RouteArgs::placeholder(state, u"WhatIMakePage"_s);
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
    return RouteArgs::placeholder(state, u"CompetitorsPage"_s);
}

QWidget* buildCompetitorDetailPage(const RouterState& state)
{
    return RouteArgs::placeholder(
        state, u"CompetitorDetailPage"_s,
        {{u"competitorUserId"_s, RouteArgs::path(state, u"competitorUserId"_s)}});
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
    return RouteArgs::placeholder(state, u"InstructionsRoute"_s,
                                  {{u"key"_s, RouteArgs::path(state, u"key"_s)}});
}
