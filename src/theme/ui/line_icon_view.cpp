#include "theme/ui/line_icon_view.h"

#include "theme/zoom_scope.h"

#include <QEvent>
#include <QPainter>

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

QSize LineIconView::sizeHint() const
{
    const int side = ZoomScope::pxi(this, m_size);
    return {side, side};
}

void LineIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    AppIcons::paint(painter, box, m_icon, m_color ? m_color(this) : palette().windowText().color());
}

void LineIconView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        updateGeometry();
    }
    QWidget::changeEvent(event);
}
