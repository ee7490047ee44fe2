#include "theme/ui/shell/env_badge.h"

#include "theme/app_theme.h"
#include "theme/keld_palette.h"
#include "theme/text_style.h"
#include "theme/text_styles.h"
#include "theme/ui/shell/right_tooltip.h"
#include "theme/zoom_scope.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
constexpr double kEnvBadgeRadius = 6;
constexpr double kPadX = 6;
constexpr double kPadY = 3;
constexpr double kFillOpacity = 0.9;
} // namespace

EnvBadge::EnvBadge(QString name, QWidget* parent)
    : QWidget(parent)
    , m_text(std::move(name))
    , m_tooltip(new RightTooltip(this, m_text + QStringLiteral(" build")))
{
    setObjectName(QStringLiteral("EnvBadge"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(m_text + QStringLiteral(" build"));
}

QFont EnvBadge::badgeFont() const
{
    return ZoomScope::font(this, TextStyles::badgeLabel.withSpacing(0.8));
}

QSize EnvBadge::sizeHint() const
{
    const QFontMetricsF metrics(badgeFont());
    const double zoom = ZoomScope::of(this);
    const double width = metrics.horizontalAdvance(m_text) + 2 * kPadX * zoom;
    const double height =
        TextStyles::badgeLabel.withSpacing(0.8).lineHeight(zoom) + 2 * kPadY * zoom;
    return {int(std::ceil(width)), int(std::ceil(height))};
}

void EnvBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double radius = ZoomScope::px(this, kEnvBadgeRadius);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), radius, radius);
    p.fillPath(box, AppTheme::withOpacity(AppTheme::accent, kFillOpacity));
    p.setFont(badgeFont());
    p.setPen(QColor::fromRgba(KeldPalette::white));
    p.drawText(QRectF(rect()), Qt::AlignCenter, m_text);
}
