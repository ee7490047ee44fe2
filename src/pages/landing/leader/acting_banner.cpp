#include "pages/landing/leader/acting_banner.h"

#include "state/permission_utils.h"
#include "state/team_context_view_model.h"
#include "theme/app_theme.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/styled_text_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ActingBanner::ActingBanner(const TeamContextViewModel* team, QString userId, QWidget* parent)
    : QWidget(parent)
    , m_team(team)
    , m_userId(std::move(userId))
{
    setObjectName(QStringLiteral("ActingBanner"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 16);
    auto* box =
        new DecoratedTapSurface(Qt::Horizontal, QMarginsF(12, 10, 12, 10), [](const QWidget* w) {
            const QColor& tint = AppTheme::tokens(w).*kTint;
            BoxDecoration decoration;
            decoration.fill = AppTheme::withOpacity(tint, 0.05);
            decoration.borderColor = AppTheme::withOpacity(tint, 0.15);
            decoration.borderWidth = 1;
            decoration.radius = CornerRadii::all(8);
            return decoration;
        });
    const auto tint = [](const QWidget* w) {
        return AppTheme::accentAdapted(w, AppTheme::tokens(w).*kTint);
    };
    box->box()->addWidget(new AssetIconView(QStringLiteral("assets/icons/team.svg"), 16, tint));
    box->box()->addSpacing(8);
    m_label = new StyledTextLabel(QString(), AppTheme::labelMedium.withWeight(500), tint);
    box->box()->addWidget(m_label, 1);
    outer->addWidget(box);
    if (team) {
        connect(team, &TeamContextViewModel::changed, this, &ActingBanner::refresh);
    }
    refresh();
}

QString ActingBanner::text() const
{
    return isHidden() ? QString() : m_label->text();
}

void ActingBanner::refresh()
{
    const auto membership = PermissionUtils::activeMembership(m_team.data());
    const bool shown = !m_userId.isEmpty() && membership && membership->leaderId() != m_userId;
    m_label->setText(shown ? QStringLiteral("Acting on behalf of ") + membership->leaderName()
                           : QString());
    setAccessibleName(m_label->text());
    setVisible(shown);
}
