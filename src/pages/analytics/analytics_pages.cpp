#include "pages/analytics/analytics_pages.h"

#include "pages/placeholder/route_args.h"

using namespace Qt::Literals::StringLiterals;

QWidget* buildAnalyticsPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"AnalyticsPage"_s);
}
