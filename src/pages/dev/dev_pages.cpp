#include "pages/dev/dev_pages.h"

#include "pages/placeholder/route_args.h"

using namespace Qt::Literals::StringLiterals;

QWidget* buildStrategyCardGalleryPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"StrategyCardGalleryPage"_s);
}

QWidget* buildFCMDebugPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"FCMDebugPage"_s);
}
