#include "theme/ui/padded_box.h"

#include "theme/zoom_scope.h"

#include <QBoxLayout>
#include <QEvent>

PaddedBox::PaddedBox(Qt::Orientation orientation, const QMarginsF& padding, double spacing,
                     QWidget* parent)
    : QWidget(parent)
    , m_box(new QBoxLayout(
          orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this))
    , m_padding(padding)
    , m_spacing(spacing)
{
    applyMetrics();
}

void PaddedBox::setPadding(const QMarginsF& padding)
{
    m_padding = padding;
    applyMetrics();
}

void PaddedBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        applyMetrics();
    }
    QWidget::changeEvent(event);
}

void PaddedBox::applyMetrics()
{
    const auto px = [this](double v) { return v == 0 ? 0 : ZoomScope::pxi(this, v); };
    m_box->setContentsMargins(px(m_padding.left()), px(m_padding.top()), px(m_padding.right()),
                              px(m_padding.bottom()));
    m_box->setSpacing(px(m_spacing));
}
