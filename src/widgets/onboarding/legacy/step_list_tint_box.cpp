#include "widgets/onboarding/legacy/step_list_tint_box.h"

#include "theme/zoom_scope.h"

#include <QPainter>

StepListTintBox::StepListTintBox(ColorSource fill, ColorSource border, double radius,
                                 double borderWidth, QWidget* parent)
    : QWidget(parent)
    , m_fill(std::move(fill))
    , m_border(std::move(border))
    , m_radius(radius)
    , m_borderWidth(borderWidth)
{
}

void StepListTintBox::setColors(ColorSource fill, ColorSource border, double borderWidth)
{
    m_fill = std::move(fill);
    m_border = std::move(border);
    m_borderWidth = borderWidth;
    update();
}

void StepListTintBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(m_fill ? m_fill(this) : QColor(Qt::transparent));
    const double width = ZoomScope::px(this, m_borderWidth);
    if (m_border && width > 0) {
        p.setPen(QPen(m_border(this), width));
    } else {
        p.setPen(Qt::NoPen);
    }
    const double inset = width / 2;
    const double r = ZoomScope::px(this, m_radius);
    p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), r, r);
}
