#include "pages/reports/report_pages.h"

#include "pages/placeholder/route_args.h"

using namespace Qt::Literals::StringLiterals;

QWidget* buildReportsPage(const RouterState& state, const QString& kind)
{
    return RouteArgs::placeholder(state, u"ReportsPage"_s, {{u"kind"_s, kind}});
}

QWidget* buildReportDetailPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"ReportDetailPage"_s,
                                  {{u"reportId"_s, RouteArgs::path(state, u"reportId"_s)}});
}

QWidget* buildDigestsListPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"DigestsListPage"_s);
}

QWidget* buildDigestDetailPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"DigestDetailPage"_s,
                                  {{u"id"_s, RouteArgs::path(state, u"id"_s)}});
}
