#pragma once

class QWidget;
struct RouterState;

// The office pages built on their controllers. Each builder returns a new page for its route;
// the caller owns it.

// "/tasks": the tasks page over the app's task and team services and the preferences store.
[[nodiscard]] QWidget* buildTasksPage(const RouterState& state);

// "/tasks/:id": the task detail page over the app's task and team services.
[[nodiscard]] QWidget* buildTaskDetailPage(const RouterState& state);
// "/team": the member list, paged, over the app's team service.
[[nodiscard]] QWidget* buildTeamPage(const RouterState& state);
// "/team/member/:userId": one member; "Edit" opens the editor.
[[nodiscard]] QWidget* buildTeamMemberDetailPage(const RouterState& state);
// "/team/member/:userId/edit": the member's role, introduction and permissions.
[[nodiscard]] QWidget* buildTeamMemberEditPage(const RouterState& state);
// "/calendar": the active events over the calendar's event repository.
[[nodiscard]] QWidget* buildCalendarPage(const RouterState& state);
// "/cameras" and "/cameras/:cameraId": the active workspace's camera feeds.
[[nodiscard]] QWidget* buildCameraEnvironmentPage(const RouterState& state);
