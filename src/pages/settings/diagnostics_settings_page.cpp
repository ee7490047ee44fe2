#include "pages/settings/diagnostics_settings_page.h"

#include "pages/settings/copy_options_sheet.h"
#include "pages/settings/settings_action_row.h"
#include "pages/settings/settings_column.h"
#include "services/rest/auth/auth_service.h"
#include "state/team_context_view_model.h"
#include "state/vertical_onboarding_provider.h"
#include "theme/ui/shell/app_scaffold.h"
#include "theme/ui/shell/shell_menu_data.h"
#include "utils/async_errors.h"
#include "widgets/common/context_utils.h"

#include <QBoxLayout>
#include <QVBoxLayout>

namespace {

const QString kUploadRoute = QStringLiteral("/settings/diagnostics/upload-logs");

QCoro::Task<void> resetThenGo(QPointer<VerticalOnboardingProvider> provider,
                              QPointer<DiagnosticsSettingsPage> page,
                              std::function<void(const QString&)> go)
{
    if (provider) {
        co_await provider->reset();
    }
    if (page && ContextUtils::isStillShown(page.data())) {
        go(QStringLiteral("/onboarding/vertical"));
    }
}

} // namespace

DiagnosticsSettingsPage::DiagnosticsSettingsPage(AuthService& auth, Environment environment,
                                                 QWidget* parent)
    : QWidget(parent)
    , m_auth(auth)
    , m_env(std::move(environment))
{
    auto* column = new SettingsColumn(QMarginsF(16, 20, 16, 32), 8);
    m_scaffold = SettingsColumn::frame(this, QStringLiteral("Diagnostics"), column);

    if (isMenuAdministrator(m_auth.currentUser())) {
        m_upload = new SettingsActionRow(AppIcons::arrowDownToLine, QStringLiteral("Upload Logs"),
                                         QStringLiteral("Send recent device logs to support for "
                                                        "debugging."));
        m_upload->setOnTap([this] { uploadLogs(); });
        column->addRow(m_upload);
    }
    m_copy = new SettingsActionRow(AppIcons::copy, QStringLiteral("Copy"),
                                   QStringLiteral("User ID, auth token, or version number."));
    m_copy->setOnTap(
        [this] { showCopyOptionsSheet(this, m_env.team.data(), m_auth.currentUser()); });
    m_contact = new SettingsActionRow(AppIcons::messageSquare, QStringLiteral("Contact us"),
                                      QStringLiteral("Open the in-app contact form."));
    m_contact->setOnTap([this] { go(QStringLiteral("/settings/contact")); });
    m_newFlow = new SettingsActionRow(
        AppIcons::refreshCw, QStringLiteral("New Flow"),
        QStringLiteral("Re-enter the vertical onboarding prototype from step 1."));
    m_newFlow->setOnTap([this] { startNewFlow(); });
    for (SettingsActionRow* row : {m_copy, m_contact, m_newFlow}) {
        column->addRow(row);
    }
    for (SettingsActionRow* row : {m_upload, m_copy, m_contact, m_newFlow}) {
        if (row) {
            row->setTrailing(SettingsActionRow::Trailing::chevron);
        }
    }
    column->rows()->addStretch(1);
}

void DiagnosticsSettingsPage::go(const QString& location)
{
    if (m_env.go) {
        m_env.go(location);
    } else {
        ContextUtils::safeNavigate(this, location);
    }
}

// The upload of the settings menu, with its progress dialog over this page's window.
void DiagnosticsSettingsPage::uploadLogs()
{
    for (const MenuSection& section : settingsMenuSections(m_auth.currentUser())) {
        for (const MenuItem& item : section.items) {
            if (item.route == kUploadRoute && item.onTap) {
                item.onTap(MenuContext{AppScaffold::navigationFor(this), this});
                return;
            }
        }
    }
}

void DiagnosticsSettingsPage::startNewFlow()
{
    QPointer<DiagnosticsSettingsPage> self(this);
    AsyncErrors::detach(resetThenGo(m_env.verticalOnboarding, self, [self](const QString& to) {
        if (self) {
            self->go(to);
        }
    }));
}
