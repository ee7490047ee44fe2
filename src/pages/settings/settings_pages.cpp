#include "pages/settings/settings_pages.h"

#include "pages/placeholder/route_args.h"
#include "pages/settings/desktop_context_settings_page.h"

using namespace Qt::Literals::StringLiterals;

QWidget* buildSettingsPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"SettingsPage"_s);
}

QWidget* buildAccountsConnectionsPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"AccountsConnectionsPage"_s);
}

QWidget* buildPrivacySettingsPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"PrivacySettingsPage"_s);
}

QWidget* buildDesktopContextSettingsPage(const RouterState&)
{
    return new DesktopContextSettingsPage;
}

QWidget* buildAiDataSettingsPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"AiDataSettingsPage"_s);
}

QWidget* buildDiagnosticsSettingsPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"DiagnosticsSettingsPage"_s);
}

QWidget* buildCopyIdsPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"CopyIdsPage"_s);
}

QWidget* buildNotificationsSettingsPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"NotificationsSettingsPage"_s);
}

QWidget* buildThemeSettingsPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"ThemeSettingsPage"_s);
}

QWidget* buildSettingsContactPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"SettingsContactPage"_s);
}

QWidget* buildAccountDeletionPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"AccountDeletionPage"_s);
}
