#include "theme/ui/pagination/pagination_loading_indicator.h"

#include "theme/ui/pagination/loading_indicator.h"
#include "theme/zoom_scope.h"

#include <QVBoxLayout>

PaginationLoadingIndicator::PaginationLoadingIndicator(const QMarginsF& padding, QWidget* parent)
    : QWidget(parent)
    , m_indicator(new LoadingIndicator(32, 3))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(
        ZoomScope::pxi(this, padding.left()), ZoomScope::pxi(this, padding.top()),
        ZoomScope::pxi(this, padding.right()), ZoomScope::pxi(this, padding.bottom()));
    layout->addWidget(m_indicator, 0, Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(tr("Loading more"));
}
