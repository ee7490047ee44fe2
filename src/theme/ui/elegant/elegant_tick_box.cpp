#include "theme/ui/elegant/elegant_tick_box.h"

#include "theme/ui/accessible_role.h"

#include "theme/app_theme.h"
#include "theme/keld_palette.h"
#include "theme/zoom_scope.h"

#include <QPainter>
#include <QPainterPath>

ElegantTickBox::ElegantTickBox(bool ticked, ColorSource color, QWidget* parent)
    : ElegantPressable(parent)
    , m_color(std::move(color))
    , m_ticked(ticked)
{
    AccessibleRole::set(this, QAccessible::CheckBox);
    AccessibleRole::setChecked(this, ticked);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleDescription(ticked ? QStringLiteral("Checked") : QStringLiteral("Not checked"));
    connect(this, &ElegantPressable::tapped, this, [this] { Q_EMIT toggled(!m_ticked); });
}

void ElegantTickBox::setTicked(bool ticked)
{
    if (m_ticked == ticked) {
        return;
    }
    m_ticked = ticked;
    AccessibleRole::setChecked(this, ticked);
    setAccessibleDescription(ticked ? QStringLiteral("Checked") : QStringLiteral("Not checked"));
    update();
}

QSize ElegantTickBox::sizeHint() const
{
    const int side = ZoomScope::pxi(this, kBox + 6);
    return {side, side};
}

void ElegantTickBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        p.setOpacity(0.4);
    }
    paintPressable(p, QRectF(rect()), ZoomScope::px(this, 6));
    const double box = ZoomScope::px(this, kBox);
    const QRectF square((width() - box) / 2 + 0.5, (height() - box) / 2 + 0.5, box - 1, box - 1);
    paintBox(p, this, square, m_ticked,
             m_color ? m_color(this) : QColor::fromRgba(AppTheme::accent));
}

void ElegantTickBox::paintBox(QPainter& p, const QWidget* context, const QRectF& square,
                              bool ticked, const QColor& fill)
{
    const double box = square.width() + 1;
    const double radius = ZoomScope::px(context, kRadius);
    if (ticked) {
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(square, radius, radius);
        QPainterPath tick;
        tick.moveTo(square.left() + box * 0.25, square.top() + box * 0.52);
        tick.lineTo(square.left() + box * 0.43, square.top() + box * 0.70);
        tick.lineTo(square.left() + box * 0.76, square.top() + box * 0.32);
        p.setPen(QPen(QColor::fromRgba(KeldPalette::white), ZoomScope::px(context, 2),
                      Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
        return;
    }
    p.setPen(QPen(AppTheme::bdrStrong(context), ZoomScope::px(context, 1.5)));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(square, radius, radius);
}
