#include "pages/auth/auth_pages.h"

#include "pages/placeholder/route_args.h"

using namespace Qt::Literals::StringLiterals;

QWidget* buildLoginScreen(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"LoginScreen"_s);
}

QWidget* buildCollectEmailPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"CollectEmailPage"_s,
                                  {{u"state"_s, RouteArgs::queryOr(state, u"state"_s, QString())}});
}

QWidget* buildContactUsPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"ContactUsPage"_s);
}

QWidget* buildResetPasswordScreen(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"ResetPasswordScreen"_s,
                                  {{u"email"_s, RouteArgs::queryOr(state, u"email"_s, QString())},
                                   {u"token"_s, RouteArgs::queryOr(state, u"token"_s, QString())}});
}

QWidget* buildStubLandingPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"StubLandingPage"_s);
}
