#include "app/router/builders/goal_builders.h"

#include "pages/goals/goals_page.h"
#include "pages/strategies/strategies_page.h"
#include "services/app_wide/entity_refresh_bus.h"
#include "pages/strategies/strategy_detail_page.h"
#include "state/navigation_sink.h"
#include "state/permission_utils.h"
#include "state/root_state_holders.h"
#include "state/router_state.h"
#include "state/goals/goals_list_controller.h"
#include "state/strategies/strategies_list_controller.h"
#include "state/strategies/strategy_detail_controller.h"
#include "state/strategies/strategy_session_launcher.h"
#include "theme/ui/shell/router_navigator.h"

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

} // namespace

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
