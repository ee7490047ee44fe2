#include "theme/ui/elegant/painted_pressable.h"

#include "theme/app_theme.h"
#include "theme/zoom_scope.h"

#include <QPainter>

PaintedPressable::PaintedPressable(Painter painter, QWidget* parent)
    : ElegantPressable(parent)
    , m_painter(std::move(painter))
{
}

void PaintedPressable::setSizeHintSource(SizeHint source)
{
    m_sizeHint = std::move(source);
    updateGeometry();
}

void PaintedPressable::paintFocusRing(QPainter& painter, const QRectF& rect, double radius) const
{
    if (!showsFocusRing()) {
        return;
    }
    const double w = ZoomScope::px(this, 2);
    const double r = ZoomScope::px(this, radius);
    painter.save();
    painter.setPen(QPen(AppTheme::withOpacity(AppTheme::accent, 0.7), w));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(w / 2, w / 2, -w / 2, -w / 2), r, r);
    painter.restore();
}

QSize PaintedPressable::sizeHint() const
{
    return m_sizeHint ? m_sizeHint(this) : ElegantPressable::sizeHint();
}

QSize PaintedPressable::minimumSizeHint() const
{
    return m_sizeHint ? m_sizeHint(this) : ElegantPressable::minimumSizeHint();
}

void PaintedPressable::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    if (!m_painter) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_painter(painter, this);
}
