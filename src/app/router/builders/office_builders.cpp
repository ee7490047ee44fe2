#include "app/router/builders/office_builders.h"

#include "app/router/page_results.h"
#include "pages/office/task_detail_page.h"
#include "data/demo_camera_source.h"
#include "pages/office/calendar_page.h"
#include "pages/office/camera_environment_page.h"
#include "pages/office/team_member_detail_page.h"
#include "pages/office/team_member_edit_page.h"
#include "pages/office/team_page.h"
#include "pages/placeholder/route_args.h"
#include "repositories/calendar_event_repository.h"
#include "services/app_wide/service_locator.h"
#include "services/net/remote_image_loader.h"
#include "services/net/repository_conventions.h"
#include "services/rest/auth/auth_service.h"
#include "state/navigation_sink.h"
#include "services/rest/office/camera_metrics_service.h"
#include "state/office/calendar_controller.h"
#include "state/office/camera_environment_controller.h"
#include "state/team_context_view_model.h"
#include "state/office/team_list_controller.h"
#include "state/office/team_member_controllers.h"
#include "state/permission_utils.h"
#include "theme/ui/shell/router_navigator.h"
#include "pages/office/tasks_page.h"
#include "services/app_wide/service_locator.h"
#include "services/app_wide/ui_bridge.h"
#include "services/rest/auth/auth_service.h"
#include "services/rest/office/task_service.h"
#include "services/rest/office/team_service.h"
#include "services/stores/preferences_store.h"
#include "state/office/task_detail_controller.h"
#include "state/office/tasks_controller.h"
#include "state/root_state_holders.h"
#include "state/router_state.h"
#include "widgets/tasks/task_pickers.h"

#include <QMetaType>

namespace {

// The task pickers' changes through the task service.
TaskFieldEdits officeTaskFieldEdits()
{
    TaskFieldEdits edits;
    edits.updateStatus = [](QString id, QString status) {
        return TaskService::updateTaskStatus(std::move(status), std::move(id));
    };
    edits.setDueDate = [](QString id, std::optional<Timestamp> due) {
        TaskService::TaskUpdate update;
        if (due) {
            update.dueDate = *due;
        } else {
            update.clearDueDate = true;
        }
        return TaskService::updateTask(std::move(id), std::move(update));
    };
    edits.setAssignee = [](QString id, QString userId) {
        TaskService::TaskUpdate update;
        update.assignedTo = std::move(userId);
        return TaskService::updateTask(std::move(id), std::move(update));
    };
    edits.fetchAllTasks = [] { return TaskService::getAllUserTasks(); };
    edits.addDependency = [](QString id, QString dependsOn) {
        return TaskService::addDependency(std::move(dependsOn), std::move(id));
    };
    return edits;
}

} // namespace

QWidget* buildTasksPage(const RouterState& state)
{
    TasksController::Inputs inputs;
    inputs.fetchTasks = [] { return TaskService::getAllUserTasks(); };
    inputs.fetchMembers = [] { return TeamService::getTeamMembersAsUsers(); };
    inputs.updateStatus = [](QString id, QString status) {
        return TaskService::updateTaskStatus(std::move(status), std::move(id));
    };
    inputs.readPreference = [](const QString& key) {
        return PreferencesStore::instance().getString(key);
    };
    inputs.writePreference = [](const QString& key, const QString& value) {
        PreferencesStore::instance().setString(key, value);
    };
    inputs.edits = officeTaskFieldEdits();
    TasksPage::Environment environment;
    environment.controller = std::make_unique<TasksController>(std::move(inputs));
    environment.openTask = [](QWidget* context,
                              QString taskId) -> QCoro::Task<std::optional<Task>> {
        auto opening = pushLocationForResult(context, QStringLiteral("/tasks/") + taskId);
        const std::optional<QVariant> value = co_await std::move(opening);
        if (value && value->metaType() == QMetaType::fromType<Task>()) {
            // Task has no empty form, so it is read in place.
            co_return *static_cast<const Task*>(value->constData());
        }
        co_return std::nullopt;
    };
    if (RootStateHolders* holders = state.holders) {
        environment.screenContext = [holders] { return &holders->activeScreenContext(); };
    }
    environment.path = ScreenContextRegistrar::pathOf(state.location);
    return new TasksPage(std::move(environment));
}

QWidget* buildTaskDetailPage(const RouterState& state)
{
    const std::optional<User>& user = ServiceLocator::instance().authService().currentUser();
    TaskDetailPageV2::Environment environment;
    environment.controller =
        std::make_unique<TaskDetailController>(TaskDetailController::serviceInputs(
            state.pathParameters.value(QStringLiteral("id")), user ? user->id() : QString()));
    environment.openTask = [](QWidget* context, QString taskId) -> QCoro::Task<void> {
        auto opening = pushLocationForResult(context, QStringLiteral("/tasks/") + taskId);
        co_await std::move(opening);
    };
    environment.pickDueDate = [](QWidget* context, Task task) {
        return pickTaskDueDate(context, std::move(task), officeTaskFieldEdits());
    };
    environment.pickDependency = [](QWidget* context, Task task) {
        return pickTaskDependency(context, std::move(task), officeTaskFieldEdits());
    };
    environment.launch = [](const QUrl& url) { return UiBridge::instance().openExternal(url); };
    if (RootStateHolders* holders = state.holders) {
        environment.artifactPanel = [holders] { return &holders->artifactPanel(); };
        environment.screenContext = [holders] { return &holders->activeScreenContext(); };
    }
    environment.path = ScreenContextRegistrar::pathOf(state.location);
    return new TaskDetailPageV2(std::move(environment));
}

namespace {

// Who the signed-in user is towards the team's members.
TeamMemberAccess officeTeamAccess(const RouterState& state)
{
    TeamMemberAccess access;
    access.teamMember = PermissionUtils::isTeamMember(state.context);
    access.mayManageTeam =
        PermissionUtils::hasPermission(state.context, QStringLiteral("team_management"));
    if (const std::optional<User>& user = ServiceLocator::instance().authService().currentUser()) {
        access.selfUserId = user->id();
    }
    return access;
}

// Pushes "/team/member/<userId>" and `suffix`; an id that is no path segment opens nothing.
void officeOpenMember(const QString& userId, const QString& suffix = {})
{
    try {
        NavigationSink::instance().push(QStringLiteral("/team/member/") +
                                        RepositoryConventions::pathSegment(userId) + suffix);
    } catch (const std::exception&) {
    }
}

// Avatar pictures over the network, decoded at the largest avatar's size.
TeamAvatarLoader officeAvatarLoader()
{
    return [](QString address) { return RemoteImageLoader::load(QUrl(address), QSize(128, 128)); };
}

} // namespace

QWidget* buildTeamPage(const RouterState&)
{
    TeamPage::Environment environment;
    environment.controller = std::make_unique<TeamListController>(TeamListController::Inputs{
        .fetchPage = [](PaginationParams page) { return TeamService::readTeamMembers(page); }});
    environment.openMember = [](const QString& userId) { officeOpenMember(userId); };
    environment.loadAvatar = officeAvatarLoader();
    return new TeamPage(std::move(environment));
}

QWidget* buildTeamMemberDetailPage(const RouterState& state)
{
    const QString userId = RouteArgs::path(state, QStringLiteral("userId")).value_or(QString());
    TeamMemberDetailPage::Environment environment;
    environment.controller =
        std::make_unique<TeamMemberDetailController>(TeamMemberDetailController::Inputs{
            .userId = userId,
            .fetchDetails = [](QString id) { return TeamService::getTeamMemberDetails(id); },
            .access = officeTeamAccess(state)});
    environment.loadAvatar = officeAvatarLoader();
    environment.openEditor = [](const QString& id) {
        officeOpenMember(id, QStringLiteral("/edit"));
    };
    if (RootStateHolders* holders = state.holders) {
        environment.screenContext = [holders] { return &holders->activeScreenContext(); };
    }
    environment.path = ScreenContextRegistrar::pathOf(state.location);
    return new TeamMemberDetailPage(std::move(environment));
}

QWidget* buildTeamMemberEditPage(const RouterState& state)
{
    TeamMemberEditController::Inputs inputs;
    inputs.userId = RouteArgs::path(state, QStringLiteral("userId")).value_or(QString());
    inputs.fetchDetails = [](QString id) { return TeamService::getTeamMemberDetails(id); };
    inputs.updatePermissions = [](QString id, TeamPermissionCatalogue::Flags flags) {
        return TeamService::updateMemberPermissions(std::move(id), std::move(flags));
    };
    inputs.updateProfile = [](QString id, std::optional<QString> introduction,
                              std::optional<QString> role) {
        return TeamService::updateMemberProfile(std::move(id), std::move(introduction),
                                                std::move(role));
    };
    inputs.remove = [](QString id) { return TeamService::removeTeamMember(std::move(id)); };
    inputs.access = officeTeamAccess(state);
    TeamMemberEditPage::Environment environment;
    environment.controller = std::make_unique<TeamMemberEditController>(std::move(inputs));
    environment.close = [](QWidget* page) {
        RouterNavigator* navigator = RouterNavigator::nearestOf(page);
        if (navigator && navigator->canPop()) {
            const QWidget* top = navigator->topWidget();
            if (top == page || (top && top->isAncestorOf(page))) {
                navigator->pop();
                return;
            }
        }
        NavigationSink::instance().go(QStringLiteral("/team"));
    };
    environment.goToTeam = [] { NavigationSink::instance().go(QStringLiteral("/team")); };
    return new TeamMemberEditPage(std::move(environment));
}

QWidget* buildCalendarPage(const RouterState& state)
{
    CalendarPage::Environment environment;
    // The repository itself: a failed read reaches the page as a failure, not as no events.
    environment.controller = std::make_unique<CalendarController>(
        CalendarController::Inputs{.fetchEvents = []() -> QCoro::Task<QList<TrackedEvent>> {
            const CalendarEventRepository repository;
            auto reading = repository.getEvents();
            const PaginatedResponse<TrackedEvent> page = co_await std::move(reading);
            co_return page.items();
        }});
    if (RootStateHolders* holders = state.holders) {
        environment.screenContext = [holders] { return &holders->activeScreenContext(); };
    }
    environment.path = ScreenContextRegistrar::pathOf(state.location);
    return new CalendarPage(std::move(environment));
}

QWidget* buildCameraEnvironmentPage(const RouterState& state)
{
    CameraEnvironmentController::Inputs inputs;
    QPointer<TeamContextViewModel> workspace =
        state.holders ? &state.holders->teamContext() : nullptr;
    inputs.personaLayoutId = [workspace]() -> std::optional<QString> {
        return workspace ? workspace->activePersonaLayoutId() : std::nullopt;
    };
    inputs.feedsFor = [](const std::optional<QString>& layout) {
        return DemoCameraSource(layout).feeds();
    };
    inputs.fetch = [](QString key, QPointer<QObject> owner) {
        return CameraMetricsService::fetch(std::move(key), std::move(owner));
    };
    inputs.cameraId = RouteArgs::path(state, QStringLiteral("cameraId"));
    auto controller = std::make_unique<CameraEnvironmentController>(std::move(inputs));
    if (workspace) {
        QObject::connect(workspace, &TeamContextViewModel::changed, controller.get(),
                         &CameraEnvironmentController::workspaceChanged);
    }
    CameraEnvironmentPage::Environment environment;
    environment.controller = std::move(controller);
    return new CameraEnvironmentPage(std::move(environment));
}
