#include "pages/contacts/contact_pages.h"

#include "pages/placeholder/route_args.h"

using namespace Qt::Literals::StringLiterals;

QWidget* buildContactsPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"ContactsPage"_s);
}

QWidget* buildNewContactListPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"NewContactListPage"_s);
}

QWidget* buildContactListDetailPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"ContactListDetailPage"_s,
                                  {{u"id"_s, RouteArgs::path(state, u"id"_s)}});
}

QWidget* buildNewContactPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"NewContactPage"_s);
}

QWidget* buildContactDetailPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"ContactDetailPage"_s,
                                  {{u"id"_s, RouteArgs::path(state, u"id"_s)}});
}

QWidget* buildEditContactPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"EditContactPage"_s,
                                  {{u"id"_s, RouteArgs::path(state, u"id"_s)}});
}

QWidget* buildPipelinePage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"PipelinePage"_s);
}
