#include "widgets/home_v2/adaptive_widget_skeleton.h"

#include "theme/control_styles.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/padded_box.h"

QWidget* makeAdaptiveWidgetSkeleton()
{
    const SkeletonStyle& style = SkeletonStyles::shimmerZoomed;
    auto* block = new SkeletonBlock(
        {SkeletonShape::block({0, 0, 36, 36}, 8), SkeletonShape::bar({48, 1, 150, 16}),
         SkeletonShape::bar({48, 21, 100, 14}), SkeletonShape::bar({0, 48, 0, 14}),
         SkeletonShape::bar({0, 66, 200, 14})},
        style, 80);
    auto* card = new CleanContainer(block);
    card->setPadding(QMarginsF(16, 16, 16, 16));
    card->setFixedLogicalWidth(CleanContainer::kFill);
    auto* holder = new PaddedBox(Qt::Vertical, QMarginsF(16, 8, 16, 8));
    holder->box()->addWidget(card);
    holder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    holder->setAccessibleName(QStringLiteral("Loading"));
    return holder;
}
