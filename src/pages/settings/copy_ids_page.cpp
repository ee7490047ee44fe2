#include "pages/settings/copy_ids_page.h"

#include "pages/settings/copy_options_sheet.h"
#include "pages/settings/settings_action_row.h"
#include "pages/settings/settings_column.h"
#include "services/platform/app_version.h"
#include "services/platform/secret_clipboard.h"
#include "services/rest/auth/auth_service.h"
#include "services/rest/diagnostics/diagnostics_actions.h"
#include "state/team_context_view_model.h"
#include "theme/ui/shell/app_scaffold.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "widgets/common/context_utils.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QVBoxLayout>

namespace {

const QString kNone = QStringLiteral("—");

void copyPlain(const QString& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(text);
    }
}

// Reads the token at the moment of the tap and copies it; the text never leaves this function
// except to the clipboard.
QCoro::Task<void> fetchAndCopyToken(AuthService& auth, QPointer<QWidget> row,
                                    std::function<void(bool)> setBusy)
{
    setBusy(true);
    std::optional<QString> token;
    try {
        token = co_await auth.getAccessToken();
    } catch (...) {
        setBusy(false);
        throw;
    }
    setBusy(false);
    if (!token || token->isEmpty()) {
        if (ContextUtils::isStillShown(row.data())) {
            showError(row.data(), QStringLiteral("No value to copy"));
        }
        co_return;
    }
    SecretClipboard::copySecret(*token);
    if (ContextUtils::isStillShown(row.data())) {
        showSuccess(row.data(), QStringLiteral("Copied Auth Token"));
    }
}

} // namespace

const QString CopyIdsPage::kTokenMask = QString(12, QChar(0x2022));

CopyIdsPage::CopyIdsPage(AuthService& auth, QPointer<TeamContextViewModel> team, QWidget* parent)
    : QWidget(parent)
    , m_auth(auth)
    , m_team(std::move(team))
{
    m_column = new SettingsColumn(QMarginsF(16, 20, 16, 32), 8);
    m_scaffold = SettingsColumn::frame(this, QStringLiteral("Copy IDs"), m_column);

    m_userId = new SettingsActionRow(AppIcons::user, QStringLiteral("User ID"), kNone);
    m_token = new SettingsActionRow(AppIcons::lock, QStringLiteral("Auth Token"), kTokenMask);
    m_version = new SettingsActionRow(AppIcons::info, QStringLiteral("Version"), kNone);
    m_column->addRow(m_userId);
    m_column->addRow(m_token);
    m_column->addRow(m_version);
    m_column->rows()->addStretch(1);

    m_token->setTrailing(SettingsActionRow::Trailing::copy);
    m_token->setOnTap([this] { copyAuthToken(); });
    if (m_team) {
        connect(m_team, &TeamContextViewModel::changed, this, &CopyIdsPage::rebuildRows);
    }
    rebuildRows();
}

void CopyIdsPage::rebuildRows()
{
    const DiagnosticsActions::CopyTarget target =
        copyTargetFor(m_team.data(), m_auth.currentUser());
    m_userId->setSubtitle(target.id.value_or(kNone));
    m_userId->setTrailing(target.id ? SettingsActionRow::Trailing::copy
                                    : SettingsActionRow::Trailing::none);
    if (target.id) {
        const QString id = *target.id;
        const QString toast =
            QStringLiteral("Copied ") + target.name + QStringLiteral("'s User ID");
        m_userId->setOnTap([this, id, toast] {
            copyPlain(id);
            showSuccess(this, toast);
        });
    } else {
        m_userId->setOnTap({});
    }

    const QString version = AppVersion::displayString();
    m_version->setSubtitle(version.isEmpty() ? kNone : version);
    m_version->setTrailing(version.isEmpty() ? SettingsActionRow::Trailing::none
                                             : SettingsActionRow::Trailing::copy);
    if (version.isEmpty()) {
        m_version->setOnTap({});
    } else {
        m_version->setOnTap([this, version] {
            copyPlain(version);
            showSuccess(this, QStringLiteral("Copied ") + version);
        });
    }
}

void CopyIdsPage::copyAuthToken()
{
    if (m_fetchingToken) {
        return;
    }
    QPointer<CopyIdsPage> self(this);
    auto setBusy = [self](bool busy) {
        if (!self) {
            return;
        }
        self->m_fetchingToken = busy;
        self->m_token->setTrailing(busy ? SettingsActionRow::Trailing::spinner
                                        : SettingsActionRow::Trailing::copy);
        if (busy) {
            self->m_token->setOnTap({});
        } else {
            self->m_token->setOnTap([page = self.data()] { page->copyAuthToken(); });
        }
    };
    AsyncErrors::detach(fetchAndCopyToken(m_auth, QPointer<QWidget>(m_token), setBusy));
}
