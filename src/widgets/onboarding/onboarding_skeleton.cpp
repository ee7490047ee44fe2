#include "widgets/onboarding/onboarding_skeleton.h"

#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/pagination/shimmer_loader.h"
#include "theme/ui/scaled_gap.h"
#include "theme/zoom_scope.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

ShimmerLoader* skeletonBlock(std::optional<double> width, double height, double radius = 4)
{
    return new ShimmerLoader(width, height, radius);
}

} // namespace

OnboardingSkeleton::OnboardingSkeleton(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OnboardingSkeleton"));
    setAccessibleName(QStringLiteral("Loading"));
    auto* column = new QVBoxLayout(this);
    const int margin = ZoomScope::pxi(this, 20);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(0);

    column->addWidget(skeletonBlock(200, 28), 0, Qt::AlignLeft);
    column->addWidget(new ScaledGap(8));
    column->addWidget(skeletonBlock(280, 16), 0, Qt::AlignLeft);
    column->addWidget(new ScaledGap(24));

    auto* progressRow = new QHBoxLayout;
    progressRow->setContentsMargins(0, 0, 0, 0);
    progressRow->addWidget(skeletonBlock(120, 14));
    progressRow->addStretch(1);
    progressRow->addWidget(skeletonBlock(40, 14));
    column->addLayout(progressRow);
    column->addWidget(new ScaledGap(8));
    column->addWidget(skeletonBlock(std::nullopt, 6));
    column->addWidget(new ScaledGap(16));
    auto* chips = new QHBoxLayout;
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(ZoomScope::pxi(this, 8));
    for (int index = 0; index < 5; ++index) {
        chips->addWidget(skeletonBlock(80 + 20 * (index % 3), 36, 8));
    }
    chips->addStretch(1);
    column->addLayout(chips);
    column->addWidget(new ScaledGap(24));

    auto* card = new ElegantCard;
    QVBoxLayout* body = card->bodyLayout();
    body->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(ZoomScope::pxi(this, 12));
    head->addWidget(skeletonBlock(48, 48, 8));
    auto* lines = new QVBoxLayout;
    lines->setSpacing(ZoomScope::pxi(this, 4));
    lines->addWidget(skeletonBlock(150, 20), 0, Qt::AlignLeft);
    lines->addWidget(skeletonBlock(100, 14), 0, Qt::AlignLeft);
    head->addLayout(lines);
    head->addStretch(1);
    body->addLayout(head);
    body->addWidget(new ScaledGap(16));
    body->addWidget(skeletonBlock(std::nullopt, 14));
    body->addWidget(new ScaledGap(8));
    body->addWidget(ShimmerLoader::windowFraction(0.7, 14, 4), 0, Qt::AlignLeft);
    body->addWidget(new ScaledGap(24));
    body->addWidget(skeletonBlock(140, 14), 0, Qt::AlignLeft);
    body->addWidget(new ScaledGap(8));
    body->addWidget(skeletonBlock(std::nullopt, 120, 8));
    body->addWidget(new ScaledGap(16));
    body->addWidget(skeletonBlock(std::nullopt, 48, 6));
    column->addWidget(card);
    column->addStretch(1);
}

OnboardingStepListSkeleton::OnboardingStepListSkeleton(int rows, QWidget* parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Loading"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ZoomScope::pxi(this, 12));
    for (int index = 0; index < rows; ++index) {
        auto* card = new ElegantCard;
        auto* row = new QHBoxLayout;
        row->setSpacing(ZoomScope::pxi(this, 12));
        row->addWidget(skeletonBlock(40, 40));
        auto* lines = new QVBoxLayout;
        lines->setSpacing(ZoomScope::pxi(this, 6));
        lines->addWidget(skeletonBlock(120, 16), 0, Qt::AlignLeft);
        lines->addWidget(skeletonBlock(80, 12), 0, Qt::AlignLeft);
        row->addLayout(lines);
        row->addStretch(1);
        row->addWidget(skeletonBlock(24, 24));
        card->bodyLayout()->addLayout(row);
        column->addWidget(card);
    }
}
