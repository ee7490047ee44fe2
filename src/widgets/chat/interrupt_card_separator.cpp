#include "widgets/chat/interrupt_card_separator.h"

#include "theme/app_theme.h"
#include "theme/zoom_scope.h"

#include <QPainter>

#include <algorithm>

InterruptCardSeparator::InterruptCardSeparator(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize InterruptCardSeparator::sizeHint() const
{
    return {0, std::max(1, ZoomScope::pxi(this, kThickness))};
}

void InterruptCardSeparator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double thickness = ZoomScope::px(this, kThickness);
    painter.fillRect(QRectF(0, 0, width(), thickness), AppTheme::hitlSeparatorColor(this));
}
