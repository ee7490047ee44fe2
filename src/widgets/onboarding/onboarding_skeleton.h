#pragma once

class QWidget;

// The loading placeholder of onboarding: the outline of a step page (heading, progress group,
// step card) in shimmering shapes, so the real page replaces it without a jump. Named
// "OnboardingSkeleton", "Loading" for readers.
[[nodiscard]] QWidget* onboardingSkeleton();

// The placeholder of a list of step rows: `rows` cards 12 apart, each with a square, two line
// bars and a small square at the right.
[[nodiscard]] QWidget* onboardingStepListSkeleton(int rows = 5);
