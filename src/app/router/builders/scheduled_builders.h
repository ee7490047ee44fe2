#pragma once

class QWidget;
struct RouterState;

// The pages of routines, follow-up plans and projects. Each builder returns a new page for its
// route, with its controller; the caller owns it.

[[nodiscard]] QWidget* buildRoutinesPage(const RouterState& state);

// Shown in a band.
[[nodiscard]] QWidget* buildCheckinLibraryPage(const RouterState& state);

[[nodiscard]] QWidget* buildFollowUpPlansPage(const RouterState& state);

// Shown in a band.
[[nodiscard]] QWidget* buildFollowUpPlanLibraryPage(const RouterState& state);

// An extra that is not a FollowUpPlanLibraryEntry gives no entry.
[[nodiscard]] QWidget* buildFollowUpPlanLibraryReadPage(const RouterState& state);

[[nodiscard]] QWidget* buildFollowUpPlanDetailPage(const RouterState& state);

[[nodiscard]] QWidget* buildProjectsPage(const RouterState& state);

[[nodiscard]] QWidget* buildProjectDetailPage(const RouterState& state);
