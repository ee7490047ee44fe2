#include "theme/ui/pagination/tracker_item_skeleton.h"

#include "theme/ui/clean_container.h"
#include "theme/ui/pagination/shimmer_loader.h"
#include "theme/zoom_scope.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TrackerItemSkeleton::TrackerItemSkeleton(QWidget* parent)
    : QWidget(parent)
{
    setAccessibleName(tr("Loading"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(ZoomScope::pxi(this, 16), ZoomScope::pxi(this, 6),
                              ZoomScope::pxi(this, 16), ZoomScope::pxi(this, 6));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ZoomScope::pxi(this, 16));
    m_avatar = new ShimmerLoader(40, 40, 0, ShimmerLoader::Shape::circle);
    m_avatar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(m_avatar, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    using Shape = ShimmerLoader::Shape;
    m_bars = {new ShimmerLoader(std::nullopt, 16, 4, Shape::rectangle, QMarginsF(0, 0, 0, 8)),
              new ShimmerLoader(120, 14, 4, Shape::rectangle, QMarginsF(0, 0, 0, 8)),
              new ShimmerLoader(std::nullopt, 12, 4, Shape::rectangle, QMarginsF(0, 0, 0, 6)),
              ShimmerLoader::windowFraction(0.6, 12, 4)};
    column->addWidget(m_bars[0]);
    column->addWidget(m_bars[1], 0, Qt::AlignLeft);
    column->addWidget(m_bars[2]);
    column->addWidget(m_bars[3], 0, Qt::AlignLeft);
    row->addLayout(column, 1);
    auto* card = new CleanContainer(content);
    card->setFixedLogicalWidth(CleanContainer::kFill);
    card->setPadding(QMarginsF(16, 16, 16, 16));
    outer->addWidget(card);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}
