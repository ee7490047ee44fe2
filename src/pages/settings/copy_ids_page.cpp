#include "pages/settings/copy_ids_page.h"

#include "pages/settings/copy_options_sheet.h"
#include "pages/settings/settings_action_row.h"
#include "pages/settings/settings_column.h"
#include "services/platform/app_version.h"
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

} // namespace

const QString CopyIdsPage::kTokenMask = QString(12, QChar(0x2022));

CopyIdsPage::CopyIdsPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_team(std::move(environment.team))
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

    connect(m_controller.get(), &CopyIdsController::changed, this, &CopyIdsPage::refreshTokenRow);
    connect(m_controller.get(), &CopyIdsController::tokenMissing, this, [this] {
        if (ContextUtils::isStillShown(m_token)) {
            showError(m_token, QStringLiteral("No value to copy"));
        }
    });
    connect(m_controller.get(), &CopyIdsController::tokenCopied, this, [this] {
        if (ContextUtils::isStillShown(m_token)) {
            showSuccess(m_token, QStringLiteral("Copied Auth Token"));
        }
    });
    refreshTokenRow();
    if (m_team) {
        connect(m_team, &TeamContextViewModel::changed, this, &CopyIdsPage::rebuildRows);
    }
    rebuildRows();
}

void CopyIdsPage::rebuildRows()
{
    const DiagnosticsActions::CopyTarget target =
        copyTargetFor(m_team.data(), m_controller->currentUser());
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

void CopyIdsPage::refreshTokenRow()
{
    const bool busy = m_controller->isFetchingToken();
    m_token->setTrailing(busy ? SettingsActionRow::Trailing::spinner
                              : SettingsActionRow::Trailing::copy);
    if (busy) {
        m_token->setOnTap({});
    } else {
        m_token->setOnTap([this] { AsyncErrors::detach(m_controller->copyToken()); });
    }
}
