#include "theme/ui/scaled_gap.h"

#include "theme/zoom_scope.h"

#include <QEvent>

ScaledGap::ScaledGap(double height, double width, QWidget* parent)
    : QWidget(parent)
    , m_height(height)
    , m_width(width)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    applyMetrics();
}

QSize ScaledGap::sizeHint() const
{
    return {ZoomScope::pxi(this, m_width), ZoomScope::pxi(this, m_height)};
}

void ScaledGap::applyMetrics()
{
    const QSize size = sizeHint();
    setFixedHeight(size.height());
    if (m_width > 0) {
        setFixedWidth(size.width());
    } else {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
}

void ScaledGap::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        applyMetrics();
    }
    QWidget::changeEvent(event);
}
