#include "app/router/builders/goal_builders.h"

#include "pages/goals/goal_library_page.h"
#include "pages/goals/goals_page.h"
#include "pages/goals/input_streams_page.h"
#include "pages/goals/subjects_page.h"
#include "pages/strategies/strategies_page.h"
#include "services/app_wide/entity_refresh_bus.h"
#include "pages/strategies/strategy_detail_page.h"
#include "state/navigation_sink.h"
#include "state/permission_utils.h"
#include "state/root_state_holders.h"
#include "state/router_state.h"
#include "state/floating_composer_session.h"
#include "state/goals/goal_library_controller.h"
#include "state/goals/goals_list_controller.h"
#include "state/goals/input_streams_controller.h"
#include "state/goals/watched_subjects_controller.h"
#include "state/strategies/strategies_list_controller.h"
#include "state/strategies/strategy_detail_controller.h"
#include "state/strategies/strategy_session_launcher.h"
#include "theme/ui/shell/router_navigator.h"

#include <QPointer>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

bool strategiesMayManage(const RouterState& state)
{
    return !PermissionUtils::isTeamMember(state.context) ||
           PermissionUtils::hasPermission(state.context, u"strategies_management"_s);
}

ScreenContextRegistrar::Lookup goalsScreenContext(const RouterState& state)
{
    RootStateHolders* holders = state.holders;
    return [holders]() -> ActiveScreenContext* {
        return holders ? &holders->activeScreenContext() : nullptr;
    };
}

void goalsPush(const QString& location)
{
    NavigationSink::instance().push(location);
}

std::unique_ptr<StrategySessionLauncher> strategyLauncher()
{
    return std::make_unique<StrategySessionLauncher>(
        StrategySessionLauncher::Inputs{.push = goalsPush});
}

// Back to where the user came from, else to the fallback location.
std::function<void(QWidget*)> goalsClose(QString fallback)
{
    return [fallback](QWidget* page) {
        RouterNavigator* navigator = RouterNavigator::nearestOf(page);
        if (navigator && navigator->canPop()) {
            const QWidget* top = navigator->topWidget();
            if (top == page || (top && top->isAncestorOf(page))) {
                navigator->pop();
                return;
            }
        }
        NavigationSink::instance().go(fallback);
    };
}

// Puts a draft into the shell's floating composer and focuses it.
std::function<void(const QString&)> goalsComposer(const RouterState& state)
{
    QPointer<FloatingComposerSession> composer;
    if (RootStateHolders* holders = state.holders) {
        composer = &holders->floatingComposer();
    }
    return [composer](const QString& seed) {
        if (composer) {
            composer->focus(seed);
        }
    };
}

} // namespace

QWidget* buildGoalLibraryPage(const RouterState&)
{
    GoalLibraryPage::Environment environment;
    environment.controller =
        std::make_unique<GoalLibraryController>(GoalLibraryController::Inputs{});
    return new GoalLibraryPage(std::move(environment));
}

QWidget* buildSubjectsPage(const RouterState& state)
{
    SubjectsPage::Environment environment;
    environment.controller = std::make_unique<WatchedSubjectsController>(
        WatchedSubjectsController::Inputs{.bus = &EntityRefreshBus::instance()});
    environment.mayManage = !PermissionUtils::isTeamMember(state.context) ||
                            PermissionUtils::hasPermission(state.context, u"subjects_management"_s);
    environment.focusComposer = goalsComposer(state);
    environment.screenContext = goalsScreenContext(state);
    return new SubjectsPage(std::move(environment));
}

QWidget* buildInputStreamsPage(const RouterState& state)
{
    InputStreamsPage::Environment environment;
    environment.controller = std::make_unique<InputStreamsController>(
        InputStreamsController::Inputs{.provider = state.query(u"provider"_s),
                                       .health = state.query(u"health"_s),
                                       .bus = &EntityRefreshBus::instance()});
    environment.focusComposer = goalsComposer(state);
    environment.push = goalsPush;
    environment.screenContext = goalsScreenContext(state);
    return new InputStreamsPage(std::move(environment));
}

QWidget* buildGoalsPage(const RouterState& state)
{
    GoalsPage::Environment environment;
    environment.controller = std::make_unique<GoalsListController>(
        GoalsListController::Inputs{.bus = &EntityRefreshBus::instance()});
    environment.launcher = strategyLauncher();
    environment.push = goalsPush;
    environment.screenContext = goalsScreenContext(state);
    environment.routePath = state.path;
    return new GoalsPage(std::move(environment));
}

QWidget* buildStrategiesPage(const RouterState& state)
{
    StrategiesPage::Environment environment;
    environment.controller = std::make_unique<StrategiesListController>(
        StrategiesListController::Inputs{.goalId = state.query(u"goalId"_s)});
    environment.launcher = strategyLauncher();
    environment.mayManage = strategiesMayManage(state);
    environment.push = goalsPush;
    environment.screenContext = goalsScreenContext(state);
    return new StrategiesPage(std::move(environment));
}

QWidget* buildStrategyDetailPage(const RouterState& state)
{
    StrategyDetailPage::Environment environment;
    environment.controller = std::make_unique<StrategyDetailController>(
        StrategyDetailController::Inputs{.id = state.param(u"id"_s)});
    environment.launcher = strategyLauncher();
    environment.mayManage = strategiesMayManage(state);
    environment.push = goalsPush;
    environment.close = goalsClose(u"/strategies"_s);
    environment.screenContext = goalsScreenContext(state);
    environment.routePath = state.path;
    return new StrategyDetailPage(std::move(environment));
}
