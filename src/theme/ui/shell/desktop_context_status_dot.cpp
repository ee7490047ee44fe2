#include "theme/ui/shell/desktop_context_status_dot.h"

#include "state/desktop_context_status_controller.h"
#include "theme/app_theme.h"
#include "theme/theme_animator.h"
#include "theme/zoom_scope.h"

#include <QPainter>

#include <cmath>

DesktopContextStatusDot::DesktopContextStatusDot(QWidget* parent)
    : QWidget(parent)
    , m_controller(new DesktopContextStatusController(this))
{
    setObjectName(QStringLiteral("DesktopContextStatusDot"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_controller, &DesktopContextStatusController::changed, this,
            qOverload<>(&QWidget::update));
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
            qOverload<>(&QWidget::update));
}

QColor DesktopContextStatusDot::toneColor(DesktopContextTone tone, const QWidget* context)
{
    switch (tone) {
    case DesktopContextTone::accent:
        return AppTheme::color(AppTheme::accent);
    case DesktopContextTone::green:
        return AppTheme::color(AppTheme::successGreen);
    case DesktopContextTone::tertiary:
        break;
    }
    return AppTheme::txtTertiary(context);
}

QColor DesktopContextStatusDot::color() const
{
    return toneColor(m_controller->dotTone(), this);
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
