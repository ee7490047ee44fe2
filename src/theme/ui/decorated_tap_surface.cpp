#include "theme/ui/decorated_tap_surface.h"

#include "theme/ui/shadow_underlay.h"
#include "theme/zoom_scope.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>

DecoratedTapSurface::DecoratedTapSurface(Qt::Orientation orientation, const QMarginsF& padding,
                                         DecorationSource decoration, QWidget* parent)
    : InkTapSurface(parent)
    , m_box(new QBoxLayout(
          orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this))
    , m_padding(padding)
    , m_decoration(std::move(decoration))
{
    m_box->setSpacing(0);
    setRadius(this->decoration().radius);
    m_shadow = new ShadowUnderlay(this, [this] { return scaledDecoration(); });
    applyMetrics();
}

DecoratedTapSurface::~DecoratedTapSurface()
{
    delete m_shadow;
}

BoxDecoration DecoratedTapSurface::decoration() const
{
    return m_decoration ? m_decoration(this) : BoxDecoration{};
}

void DecoratedTapSurface::syncShadow()
{
    if (m_shadow) {
        m_shadow->sync();
    }
}

BoxDecoration DecoratedTapSurface::scaledDecoration() const
{
    BoxDecoration d = decoration();
    // A decoration without a fill is see-through, never the black of an invalid colour.
    if (!d.fill.isValid()) {
        d.fill = Qt::transparent;
    }
    const auto px = [this](double v) { return v == 0 ? 0.0 : ZoomScope::px(this, v); };
    d.radius = {px(d.radius.topLeft), px(d.radius.topRight), px(d.radius.bottomRight),
                px(d.radius.bottomLeft)};
    d.borderWidth = px(d.borderWidth);
    for (BoxShadow& s : d.shadows) {
        s.offset = {px(s.offset.x()), px(s.offset.y())};
        s.blur = px(s.blur);
        s.spread = px(s.spread);
    }
    return d;
}

void DecoratedTapSurface::paintBackground(QPainter& painter, const QPainterPath&)
{
    BoxDecoration d = scaledDecoration();
    d.shadows.clear();
    // Chips and pills repeat by the dozen in a list's rows: their rounded fill and border come
    // from a kept picture of the look instead of being rasterised at every paint.
    d.paintKept(painter, rect());
}

void DecoratedTapSurface::changeEvent(QEvent* event)
{
    // After the base class, which may lay out margins of its own on a zoom change.
    InkTapSurface::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        applyMetrics();
    }
}

void DecoratedTapSurface::applyMetrics()
{
    const auto px = [this](double v) { return v == 0 ? 0 : ZoomScope::pxi(this, v); };
    m_box->setContentsMargins(px(m_padding.left()), px(m_padding.top()), px(m_padding.right()),
                              px(m_padding.bottom()));
    syncShadow();
}
