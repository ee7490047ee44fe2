#include "app/router/builders/auth_builders.h"

#include "pages/auth/collect_email_page.h"
#include "pages/auth/contact_us_page.h"
#include "pages/auth/login_screen.h"
#include "pages/auth/reset_password_screen.h"
#include "pages/placeholder/route_args.h"
#include "services/app_wide/service_locator.h"
#include "services/app_wide/ui_bridge.h"
#include "services/rest/auth/auth_service.h"
#include "state/root_state_holders.h"
#include "state/router_state.h"
#include "state/team_context_view_model.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace {

ThemeProvider* authThemeOf(const RouterState& state)
{
    return state.holders ? &state.holders->theme() : nullptr;
}

QPointer<TeamContextViewModel> teamOf(const RouterState& state)
{
    return state.holders ? QPointer<TeamContextViewModel>(&state.holders->teamContext())
                         : QPointer<TeamContextViewModel>();
}

} // namespace

QWidget* buildLoginScreen(const RouterState& state, std::function<void()> onHelp)
{
    LoginScreen::Environment environment;
    environment.navigation = state.context;
    environment.team = teamOf(state);
    environment.theme = authThemeOf(state);
    environment.onHelp = std::move(onHelp);
    environment.openExternal = [](const QUrl& address) {
        return UiBridge::instance().openExternal(address);
    };
    return new LoginScreen(ServiceLocator::instance().authService(), std::move(environment));
}

QWidget* buildCollectEmailPage(const RouterState& state)
{
    return new CollectEmailPage(ServiceLocator::instance().authService(),
                                RouteArgs::queryOr(state, u"state"_s, QString()), teamOf(state),
                                authThemeOf(state));
}

QWidget* buildContactUsPage(const RouterState& state)
{
    ContactFormContent::Environment environment;
    environment.user = ServiceLocator::instance().authService().currentUser();
    environment.openExternal = [](const QUrl& url) {
        return UiBridge::instance().openExternal(url);
    };
    return new ContactUsPage(std::move(environment), authThemeOf(state));
}

QWidget* buildResetPasswordScreen(const RouterState& state)
{
    return new ResetPasswordScreen(
        ServiceLocator::instance().authService(), RouteArgs::queryOr(state, u"email"_s, QString()),
        RouteArgs::queryOr(state, u"token"_s, QString()), {}, authThemeOf(state));
}
