#include "pages/supporters/supporter_pages.h"

#include "pages/placeholder/route_args.h"

using namespace Qt::Literals::StringLiterals;

QWidget* buildMyLeadersPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"MyLeadersPage"_s);
}

QWidget* buildMyKeldCardPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"MyKeldCardPage"_s);
}

QWidget* buildMySupportersPageV2(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"MySupportersPageV2"_s);
}

QWidget* buildSupportJoinPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"SupportJoinPage"_s,
                                  {{u"cardId"_s, RouteArgs::path(state, u"cardId"_s)}});
}

QWidget* buildSupportUrlEntryPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"SupportUrlEntryPage"_s);
}
