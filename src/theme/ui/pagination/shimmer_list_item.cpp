#include "theme/ui/pagination/shimmer_list_item.h"

#include "theme/ui/clean_container.h"
#include "theme/ui/pagination/shimmer_loader.h"
#include "theme/zoom_scope.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr double kGap = 12;
constexpr double kTitleFraction = 0.6;
constexpr double kLineFraction = 0.7;
constexpr double kLastLineFraction = 0.4;
} // namespace

ShimmerListItem::ShimmerListItem(double height, const QMarginsF& padding, bool showAvatar,
                                 int lineCount, QWidget* parent)
    : QWidget(parent)
    , m_height(height)
{
    setAccessibleName(tr("Loading"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(ZoomScope::pxi(this, 16), ZoomScope::pxi(this, 8),
                              ZoomScope::pxi(this, 16), ZoomScope::pxi(this, 8));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (showAvatar) {
        m_avatar = new ShimmerLoader(kAvatarSize, kAvatarSize, 0, ShimmerLoader::Shape::circle);
        m_avatar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row->addWidget(m_avatar, 0, Qt::AlignTop);
        row->addSpacing(ZoomScope::pxi(this, kGap));
    }
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bars.append(ShimmerLoader::windowFraction(kTitleFraction, 20, 4, QMarginsF(0, 0, 0, 8)));
    for (int i = 0; i < lineCount; ++i) {
        const bool last = i == lineCount - 1;
        m_bars.append(ShimmerLoader::windowFraction(last ? kLastLineFraction : kLineFraction, 14, 4,
                                                    last ? QMarginsF() : QMarginsF(0, 0, 0, 6)));
    }
    for (ShimmerLoader* bar : m_bars) {
        column->addWidget(bar, 0, Qt::AlignLeft);
    }
    row->addLayout(column, 1);
    m_card = new CleanContainer(content);
    m_card->setFixedLogicalWidth(CleanContainer::kFill);
    m_card->setPadding(padding);
    outer->addWidget(m_card);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}
