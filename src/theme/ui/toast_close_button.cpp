#include "theme/ui/toast_close_button.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

ToastCloseButton::ToastCloseButton(QWidget* parent)
    : ToastCloseButton(&KeldTokens::txtSecondary, parent)
{
}

ToastCloseButton::ToastCloseButton(ColorRole glyph, QWidget* parent)
    : QAbstractButton(parent)
    , m_glyph(glyph)
{
    setObjectName(QStringLiteral("toastClose"));
    setAccessibleName(tr("Dismiss"));
    setToolTip(tr("Dismiss"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToastCloseButton::sizeHint() const
{
    const int side = ZoomScope::pxi(this, 2 * kInkRadius);
    return {side, side};
}

void ToastCloseButton::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        painter.setOpacity(0.38);
    }
    const QRectF area(rect());
    if (isEnabled() && (isDown() || underMouse())) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::subtleOverlay(this, isDown() ? 0.10 : 0.05));
        const double r = std::min(area.width(), area.height()) / 2.0;
        painter.drawEllipse(area.center(), r, r);
    }
    const double icon = ZoomScope::px(this, kIconSize);
    const QRectF iconRect(area.center().x() - icon / 2, area.center().y() - icon / 2, icon, icon);
    AppIcons::paint(painter, iconRect, AppIcons::close, roleColor(AppTheme::tokens(this), m_glyph));
}

void ToastCloseButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
    }
}
