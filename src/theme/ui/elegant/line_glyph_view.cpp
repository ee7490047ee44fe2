#include "theme/ui/elegant/line_glyph_view.h"

#include "theme/ui/elegant/line_glyph.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QPainter>

LineGlyphView::LineGlyphView(const AppIcon& icon, double size, ColorSource color,
                             double topPadding, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_size(size)
    , m_color(std::move(color))
    , m_topPadding(topPadding)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QString::fromLatin1(icon.name));
}

void LineGlyphView::setIcon(const AppIcon& icon, ColorSource color)
{
    m_icon = icon;
    m_color = std::move(color);
    setAccessibleName(QString::fromLatin1(icon.name));
    update();
}

QColor LineGlyphView::color() const
{
    return m_color ? m_color(this) : palette().color(QPalette::WindowText);
}

QSize LineGlyphView::sizeHint() const
{
    const int side = ZoomScope::pxi(this, m_size);
    return {side, side + (m_topPadding > 0 ? ZoomScope::pxi(this, m_topPadding) : 0)};
}

void LineGlyphView::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = ZoomScope::px(this, m_size);
    const double top = m_topPadding > 0 ? ZoomScope::px(this, m_topPadding) : 0;
    paintLineGlyph(painter, QRectF((width() - side) / 2, top, side, side), m_icon, color());
}

void LineGlyphView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
    }
    QWidget::changeEvent(event);
}
