#include "pages/scheduled/scheduled_pages.h"

#include "models/follow_up_plan_library_entry.h"
#include "pages/placeholder/route_args.h"

using namespace Qt::Literals::StringLiterals;

namespace {
std::optional<QString> scheduledPagesEntryOf(const RouterState& state)
{
    const auto* entry = state.extraAs<FollowUpPlanLibraryEntry>();
    return entry ? std::optional<QString>(entry->tag()) : std::nullopt;
}
} // namespace

QWidget* buildRoutinesPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"RoutinesPage"_s);
}

QWidget* buildCheckinLibraryPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"CheckinLibraryPage"_s);
}

QWidget* buildFollowUpPlansPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"FollowUpPlansPage"_s);
}

QWidget* buildFollowUpPlanLibraryPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"FollowUpPlanLibraryPage"_s);
}

QWidget* buildFollowUpPlanLibraryReadPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"FollowUpPlanLibraryReadPage"_s,
                                  {{u"tag"_s, RouteArgs::pathOr(state, u"tag"_s, QString())},
                                   {u"entry"_s, scheduledPagesEntryOf(state)}});
}

QWidget* buildFollowUpPlanDetailPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"FollowUpPlanDetailPage"_s,
                                  {{u"id"_s, RouteArgs::path(state, u"id"_s)}});
}

QWidget* buildProjectsPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"ProjectsPage"_s);
}

QWidget* buildProjectDetailPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"ProjectDetailPage"_s,
                                  {{u"id"_s, RouteArgs::path(state, u"id"_s)}});
}
