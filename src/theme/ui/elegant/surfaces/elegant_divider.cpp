#include "theme/ui/elegant/surfaces/elegant_divider.h"

#include "theme/app_theme.h"
#include "theme/keld_palette.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QPainter>

ElegantDivider::ElegantDivider(QWidget* parent)
    : ElegantDivider(QMarginsF(), kDefaultOpacity, parent)
{
}

ElegantDivider::ElegantDivider(const QMarginsF& padding, double opacity, QWidget* parent)
    : QWidget(parent)
    , m_padding(padding)
    , m_opacity(opacity)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    applyMetrics();
}

void ElegantDivider::setPadding(const QMarginsF& padding)
{
    m_padding = padding;
    applyMetrics();
}

void ElegantDivider::setOpacity(double opacity)
{
    m_opacity = opacity;
    update();
}

QColor ElegantDivider::lineColor() const
{
    return AppTheme::withOpacity(KeldPalette::black, m_opacity);
}

QSize ElegantDivider::sizeHint() const
{
    const int h = ZoomScope::pxi(this, m_padding.top()) + ZoomScope::pxi(this, 1) +
                  ZoomScope::pxi(this, m_padding.bottom());
    return {ZoomScope::pxi(this, m_padding.left()) + ZoomScope::pxi(this, m_padding.right()), h};
}

QSize ElegantDivider::minimumSizeHint() const
{
    return sizeHint();
}

void ElegantDivider::applyMetrics()
{
    setFixedHeight(sizeHint().height());
    updateGeometry();
    update();
}

void ElegantDivider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int left = ZoomScope::pxi(this, m_padding.left());
    const int right = ZoomScope::pxi(this, m_padding.right());
    const int top = ZoomScope::pxi(this, m_padding.top());
    painter.fillRect(QRect(left, top, width() - left - right, ZoomScope::pxi(this, 1)),
                     lineColor());
}

void ElegantDivider::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        applyMetrics();
    }
    QWidget::changeEvent(event);
}
