#include "widgets/onboarding/onboarding_skeleton.h"

#include "theme/control_styles.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/scaled_gap.h"
#include "theme/zoom_scope.h"

#include <QVBoxLayout>

namespace {

using Anchor = SkeletonShape::Anchor;

// The heading, its line, the progress label and count over the progress bar, and the row of
// five chips.
const QList<SkeletonShape>& headShapes()
{
    static const QList<SkeletonShape> shapes{
        SkeletonShape::bar({0, 0, 200, 28}),
        SkeletonShape::bar({0, 36, 280, 16}),
        SkeletonShape::bar({0, 76, 120, 14}),
        SkeletonShape::bar({0, 76, 40, 14}).anchoredTo(Anchor::right),
        SkeletonShape::bar({0, 98, 0, 6}),
        SkeletonShape::bar({0, 120, 80, 36}, 8),
        SkeletonShape::bar({88, 120, 100, 36}, 8),
        SkeletonShape::bar({196, 120, 120, 36}, 8),
        SkeletonShape::bar({324, 120, 80, 36}, 8),
        SkeletonShape::bar({412, 120, 100, 36}, 8),
    };
    return shapes;
}
constexpr double kHeadHeight = 156;

// The step card: its icon beside a title and a line, two text lines (the second as long as 70 %
// of the window), a label over a large field, and the button.
const QList<SkeletonShape>& cardShapes()
{
    static const QList<SkeletonShape> shapes{
        SkeletonShape::bar({0, 0, 48, 48}, 8),    SkeletonShape::bar({60, 3, 150, 20}),
        SkeletonShape::bar({60, 30, 100, 14}),    SkeletonShape::bar({0, 64, 0, 14}),
        SkeletonShape::windowBar(0, 86, 0.7, 14), SkeletonShape::bar({0, 124, 140, 14}),
        SkeletonShape::bar({0, 146, 0, 120}, 8),  SkeletonShape::bar({0, 282, 0, 48}, 6),
    };
    return shapes;
}
constexpr double kCardHeight = 330;

// One step row: its square, the title and line beside it, the small square at the right.
const QList<SkeletonShape>& stepRowShapes()
{
    static const QList<SkeletonShape> shapes{
        SkeletonShape::bar({0, 0, 40, 40}),
        SkeletonShape::bar({52, 2, 120, 16}),
        SkeletonShape::bar({52, 26, 80, 12}),
        SkeletonShape::bar({0, 8, 24, 24}).anchoredTo(Anchor::right),
    };
    return shapes;
}

} // namespace

QWidget* onboardingSkeleton()
{
    auto* skeleton = new QWidget;
    skeleton->setObjectName(QStringLiteral("OnboardingSkeleton"));
    skeleton->setAccessibleName(QStringLiteral("Loading"));
    auto* column = new QVBoxLayout(skeleton);
    const int margin = ZoomScope::pxi(skeleton, 20);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(0);
    column->addWidget(new SkeletonBlock(headShapes(), SkeletonStyles::onboarding, kHeadHeight));
    column->addWidget(new ScaledGap(24));
    column->addWidget(
        new ElegantCard(new SkeletonBlock(cardShapes(), SkeletonStyles::onboarding, kCardHeight)));
    column->addStretch(1);
    return skeleton;
}

QWidget* onboardingStepListSkeleton(int rows)
{
    return skeletonCards(rows, stepRowShapes(), SkeletonStyles::onboarding, 12);
}
