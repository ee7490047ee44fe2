#pragma once

class QWidget;
struct RouterState;

// The office pages built on their controllers. Each builder returns a new page for its route;
// the caller owns it.

// "/tasks": the tasks page over the app's task and team services and the preferences store.
[[nodiscard]] QWidget* buildTasksPage(const RouterState& state);

// "/tasks/:id": the task detail page over the app's task and team services.
[[nodiscard]] QWidget* buildTaskDetailPage(const RouterState& state);
