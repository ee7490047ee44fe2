#pragma once

class QWidget;
struct RouterState;

// The pages of goals, strategies, subjects and input streams. Each builder returns a new
// page for its route; the caller owns it. Until a real page lands its builder returns a
// PlaceholderPage titled with the class name.

// Shown in a band.
[[nodiscard]] QWidget* buildGoalLibraryPage(const RouterState& state);

[[nodiscard]] QWidget* buildSubjectsPage(const RouterState& state);

[[nodiscard]] QWidget* buildInputStreamsPage(const RouterState& state);
