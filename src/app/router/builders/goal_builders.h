#pragma once

class QWidget;
struct RouterState;

// The goal and strategy screens built on their controllers. Each builder returns a new page for
// its route; the caller owns it.

[[nodiscard]] QWidget* buildGoalsPage(const RouterState& state);

// Shown in a band.
[[nodiscard]] QWidget* buildGoalLibraryPage(const RouterState& state);

[[nodiscard]] QWidget* buildSubjectsPage(const RouterState& state);

[[nodiscard]] QWidget* buildInputStreamsPage(const RouterState& state);

[[nodiscard]] QWidget* buildStrategiesPage(const RouterState& state);

[[nodiscard]] QWidget* buildStrategyDetailPage(const RouterState& state);
