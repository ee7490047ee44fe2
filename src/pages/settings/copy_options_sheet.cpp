#include "pages/settings/copy_options_sheet.h"

#include "pages/settings/settings_action_row.h"
#include "services/platform/app_version.h"
#include "services/rest/auth/auth_service.h"
#include "services/rest/diagnostics/diagnostics_actions.h"
#include "state/team_context_view_model.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "utils/async_errors.h"
#include "widgets/common/context_utils.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

void closeSheetOf(QWidget* row)
{
    if (ElegantRoute* route = ElegantRoute::of(row)) {
        route->pop();
    }
}

QCoro::Task<void> openSheet(QWidget* context, QWidget* content)
{
    co_await showElegantSheetValue(context, content,
                                   ElegantSheetOptions{QStringLiteral("Copy"), false});
}

} // namespace

DiagnosticsActions::CopyTarget copyTargetFor(const TeamContextViewModel* team,
                                             const std::optional<User>& user)
{
    std::optional<QString> leaderId;
    std::optional<QString> leaderName;
    if (team && team->leaderId()) {
        leaderId = team->leaderId();
        if (team->currentTeam()) {
            leaderName = team->currentTeam()->leaderName();
        }
    }
    DiagnosticsActions::CopyTarget target =
        DiagnosticsActions::copyTarget(leaderId, leaderName, user);
    if (target.id && target.id->isEmpty()) {
        target.id.reset();
    }
    return target;
}

void showCopyOptionsSheet(QWidget* context, const TeamContextViewModel* team,
                          const std::optional<User>& user)
{
    const DiagnosticsActions::CopyTarget target = copyTargetFor(team, user);

    QPointer<QWidget> screen(context);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* userId = new SettingsActionRow(AppIcons::user, QStringLiteral("User ID"),
                                         target.id.value_or(QString()));
    if (target.id) {
        userId->setTrailing(SettingsActionRow::Trailing::copy);
        userId->setOnTap([userId, target, screen] {
            closeSheetOf(userId);
            DiagnosticsActions::copyUserId(target, ContextUtils::isStillShown(screen.data()));
        });
    } else {
        userId->setEnabled(false);
    }
    column->addWidget(userId);

    auto* version = new SettingsActionRow(AppIcons::info, QStringLiteral("Version Number"),
                                          AppVersion::displayString());
    version->setTrailing(SettingsActionRow::Trailing::copy);
    version->setOnTap([version, screen] {
        closeSheetOf(version);
        DiagnosticsActions::copyVersion(ContextUtils::isStillShown(screen.data()));
    });
    column->addWidget(version);

    AsyncErrors::detach(openSheet(context, content));
}
