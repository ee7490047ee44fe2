#include "pages/contacts/contact_pages.h"

#include "pages/placeholder/route_args.h"

using namespace Qt::Literals::StringLiterals;

QWidget* buildAssociatesPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"AssociatesPage"_s);
}
