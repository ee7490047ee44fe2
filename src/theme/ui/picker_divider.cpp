#include "theme/ui/picker_divider.h"

#include "theme/app_theme.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

PickerDivider::PickerDivider(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor PickerDivider::lineColor() const
{
    return AppTheme::withOpacity(AppTheme::bdrNeutral(this), kOpacity);
}

QSize PickerDivider::sizeHint() const
{
    // The widget takes whole pixels; the line inside keeps its half-pixel thickness.
    return {0, std::max(1, int(std::ceil(ZoomScope::px(this, kThickness))))};
}

void PickerDivider::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(QRectF(0, 0, width(), ZoomScope::px(this, kThickness)), lineColor());
}

void PickerDivider::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
    }
    QWidget::changeEvent(event);
}
