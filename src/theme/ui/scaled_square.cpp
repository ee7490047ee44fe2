#include "theme/ui/scaled_square.h"

#include "theme/zoom_scope.h"

#include <QEvent>

ScaledSquare::ScaledSquare(double side, QWidget* parent)
    : QWidget(parent)
    , m_side(side)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ScaledSquare::setSide(double side)
{
    m_side = side;
    updateGeometry();
    update();
}

QSize ScaledSquare::sizeHint() const
{
    const int side = ZoomScope::pxi(this, m_side);
    return {side, side};
}

void ScaledSquare::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
    }
    QWidget::changeEvent(event);
}
