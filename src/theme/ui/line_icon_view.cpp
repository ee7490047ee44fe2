#include "theme/ui/line_icon_view.h"

#include "theme/zoom_scope.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

LineIconView::LineIconView(const AppIcon& icon, double size, ColorSource color, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_size(size)
    , m_color(std::move(color))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QString::fromLatin1(icon.name));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LineIconView::setIcon(const AppIcon& icon, ColorSource color)
{
    m_icon = icon;
    m_color = std::move(color);
    setAccessibleName(QString::fromLatin1(icon.name));
    update();
}

QColor LineIconView::color() const
{
    return m_color ? m_color(this) : palette().color(QPalette::WindowText);
}

void LineIconView::setTopPadding(double padding)
{
    m_topPadding = padding;
    updateGeometry();
    update();
}

QSize LineIconView::sizeHint() const
{
    const int side = ZoomScope::pxi(this, m_size);
    return {side, side + (m_topPadding > 0 ? ZoomScope::pxi(this, m_topPadding) : 0)};
}

void LineIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double top = m_topPadding > 0 ? ZoomScope::px(this, m_topPadding) : 0;
    const double room = std::max(0.0, height() - top);
    const double side = std::min(double(width()), room);
    const QRectF box((width() - side) / 2, top + (room - side) / 2, side, side);
    AppIcons::paint(painter, box, m_icon, color());
}

void LineIconView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        updateGeometry();
    }
    QWidget::changeEvent(event);
}
