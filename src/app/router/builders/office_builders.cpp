#include "app/router/builders/office_builders.h"

#include "app/router/page_results.h"
#include "pages/office/task_detail_page.h"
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
        return pickTaskDueDate(context, std::move(task));
    };
    environment.pickDependency = [](QWidget* context, Task task) {
        return pickTaskDependency(context, std::move(task));
    };
    environment.launch = [](const QUrl& url) { return UiBridge::instance().openExternal(url); };
    if (RootStateHolders* holders = state.holders) {
        environment.artifactPanel = [holders] { return &holders->artifactPanel(); };
        environment.screenContext = [holders] { return &holders->activeScreenContext(); };
    }
    environment.path = ScreenContextRegistrar::pathOf(state.location);
    return new TaskDetailPageV2(std::move(environment));
}
