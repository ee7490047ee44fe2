#include "pages/goals/goal_pages.h"

#include "pages/placeholder/route_args.h"

using namespace Qt::Literals::StringLiterals;

QWidget* buildGoalLibraryPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"GoalLibraryPage"_s);
}

QWidget* buildSubjectsPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"SubjectsPage"_s);
}

QWidget* buildInputStreamsPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"InputStreamsPage"_s,
                                  {{u"provider"_s, RouteArgs::query(state, u"provider"_s)},
                                   {u"health"_s, RouteArgs::query(state, u"health"_s)}});
}
