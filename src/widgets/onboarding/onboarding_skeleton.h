#pragma once

#include <QWidget>

// The loading placeholder of onboarding: the outline of a step page (heading, progress group,
// step card) in shimmering blocks, so the real page replaces it without a jump. No state.
class OnboardingSkeleton final : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingSkeleton(QWidget* parent = nullptr);
};

// The placeholder of a list of step rows: `rows` cards 12 apart, each with a square, two line
// blocks and a small square at the right.
class OnboardingStepListSkeleton final : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingStepListSkeleton(int rows = 5, QWidget* parent = nullptr);
};
