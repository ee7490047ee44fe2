#include "theme/ui/shell/desktop_context_status_dot.h"

#include "services/engines/desktop_context_service.h"
#include "theme/app_theme.h"
#include "theme/theme_animator.h"
#include "theme/zoom_scope.h"

#include <QPainter>

#include <cmath>

DesktopContextStatusDot::DesktopContextStatusDot(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DesktopContextStatusDot"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&DesktopContextService::instance(), &DesktopContextService::changed, this,
            qOverload<>(&QWidget::update));
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
            qOverload<>(&QWidget::update));
}

QColor DesktopContextStatusDot::color() const
{
    switch (DesktopContextService::instance().status()) {
    case DesktopContextStatus::unavailable:
    case DesktopContextStatus::disabled:
        return AppTheme::txtTertiary(this);
    case DesktopContextStatus::paused:
        return AppTheme::color(AppTheme::accent);
    case DesktopContextStatus::idle:
    case DesktopContextStatus::capturing:
        break;
    }
    return AppTheme::color(AppTheme::successGreen);
}

QSize DesktopContextStatusDot::sizeHint() const
{
    const int side = int(std::ceil(ZoomScope::px(this, kDiameter)));
    return {side, side};
}

void DesktopContextStatusDot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color());
    const double side = ZoomScope::px(this, kDiameter);
    p.drawEllipse(QRectF((width() - side) / 2, (height() - side) / 2, side, side));
}
