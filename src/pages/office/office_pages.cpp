#include "pages/office/office_pages.h"

#include "pages/conversations/content_page.h"
#include "pages/placeholder/route_args.h"

using namespace Qt::Literals::StringLiterals;

QWidget* buildTeamPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"TeamPage"_s);
}

QWidget* buildTeamMemberDetailPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"TeamMemberDetailPage"_s,
                                  {{u"userId"_s, RouteArgs::path(state, u"userId"_s)}});
}

QWidget* buildTeamMemberEditPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"TeamMemberEditPage"_s,
                                  {{u"userId"_s, RouteArgs::path(state, u"userId"_s)}});
}

QWidget* buildCalendarPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"CalendarPage"_s);
}

QWidget* buildContentPage(const RouterState&)
{
    return new ContentPage();
}

QWidget* buildCameraEnvironmentPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"CameraEnvironmentPage"_s,
                                  {{u"cameraId"_s, RouteArgs::path(state, u"cameraId"_s)}});
}
