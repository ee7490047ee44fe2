#include "theme/ui/logical_gap.h"

#include "theme/zoom_scope.h"

#include <QEvent>

LogicalGap::LogicalGap(double height, double width, QWidget* parent)
    : QWidget(parent)
    , m_height(height)
    , m_width(width)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize LogicalGap::sizeHint() const
{
    return {m_width > 0 ? ZoomScope::pxi(this, m_width) : 0,
            m_height > 0 ? ZoomScope::pxi(this, m_height) : 0};
}

void LogicalGap::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        updateGeometry();
    }
    QWidget::changeEvent(event);
}
