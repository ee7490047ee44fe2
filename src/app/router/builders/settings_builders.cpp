#include "app/router/builders/settings_builders.h"

#include "pages/placeholder/route_args.h"
#include "pages/settings/account_deletion_page.h"
#include "pages/settings/accounts_connections_page.h"
#include "pages/settings/ai_data_settings_page.h"
#include "pages/settings/copy_ids_page.h"
#include "pages/settings/desktop_context_settings_page.h"
#include "pages/settings/diagnostics_settings_page.h"
#include "pages/settings/notifications_settings_page.h"
#include "pages/settings/privacy_settings_page.h"
#include "pages/settings/settings_contact_page.h"
#include "pages/settings/settings_page.h"
#include "pages/settings/theme_settings_page.h"
#include "services/app_wide/service_locator.h"
#include "services/app_wide/ui_bridge.h"
#include "services/engines/desktop_context_service.h"
#include "services/rest/auth/auth_service.h"
#include "services/stores/preferences_store.h"
#include "state/navigation_sink.h"
#include "state/notification_settings_controller.h"
#include "state/root_state_holders.h"
#include "state/settings/account_deletion_controller.h"
#include "state/settings/accounts_connections_controller.h"
#include "state/settings/copy_ids_controller.h"
#include "state/settings/desktop_context_settings_controller.h"
#include "state/router_state.h"
#include "state/team_context_view_model.h"
#include "state/theme_provider.h"
#include "state/vertical_onboarding_provider.h"

#include <QPointer>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

QPointer<ThemeProvider> themeOf(const RouterState& state)
{
    return state.holders ? QPointer<ThemeProvider>(&state.holders->theme())
                         : QPointer<ThemeProvider>();
}

} // namespace

QWidget* buildSettingsPage(const RouterState& state)
{
    Q_UNUSED(state);
    return new SettingsPage(
        {.push = [](const QString& location) { NavigationSink::instance().push(location); }});
}

QWidget* buildAccountsConnectionsPage(const RouterState&)
{
    return new AccountsConnectionsPage(PreferencesStore::instance(),
                                       std::make_unique<AccountsConnectionsController>());
}

QWidget* buildPrivacySettingsPage(const RouterState& state)
{
    return new PrivacySettingsPage(ServiceLocator::instance().authService(), themeOf(state), {});
}

QWidget* buildDesktopContextSettingsPage(const RouterState&)
{
    return new DesktopContextSettingsPage(
        std::make_unique<DesktopContextSettingsController>(DesktopContextService::instance()));
}

QWidget* buildAiDataSettingsPage(const RouterState& state)
{
    Q_UNUSED(state);
    return new AiDataSettingsPage;
}

QWidget* buildDiagnosticsSettingsPage(const RouterState& state)
{
    DiagnosticsSettingsPage::Environment environment;
    if (state.holders) {
        environment.verticalOnboarding = &state.holders->verticalOnboarding();
        environment.team = &state.holders->teamContext();
    }
    return new DiagnosticsSettingsPage(ServiceLocator::instance().authService(),
                                       std::move(environment));
}

QWidget* buildCopyIdsPage(const RouterState& state)
{
    return new CopyIdsPage(
        {.controller =
             std::make_unique<CopyIdsController>(ServiceLocator::instance().authService()),
         .team = state.holders ? QPointer<TeamContextViewModel>(&state.holders->teamContext())
                               : QPointer<TeamContextViewModel>()});
}

QWidget* buildNotificationsSettingsPage(const RouterState& state)
{
    Q_UNUSED(state);
    return new NotificationsSettingsPage(
        {.controller = std::make_unique<NotificationSettingsController>()});
}

QWidget* buildThemeSettingsPage(const RouterState& state)
{
    return new ThemeSettingsPage(themeOf(state));
}

QWidget* buildSettingsContactPage(const RouterState& state)
{
    Q_UNUSED(state);
    ContactFormContent::Environment environment;
    environment.user = ServiceLocator::instance().authService().currentUser();
    environment.openExternal = [](const QUrl& url) {
        return UiBridge::instance().openExternal(url);
    };
    return new SettingsContactPage(std::move(environment));
}

QWidget* buildAccountDeletionPage(const RouterState& state)
{
    Q_UNUSED(state);
    AuthService& auth = ServiceLocator::instance().authService();
    std::optional<QString> email;
    if (const std::optional<User>& user = auth.currentUser()) {
        email = user->email();
    }
    return new AccountDeletionPage(
        {.controller = std::make_unique<AccountDeletionController>(auth, std::move(email))});
}
