#include "state/goals/goals_list_controller.h"

#include "models/json_object.h"
#include "models/screen_snapshot_module.h"
#include "services/app_wide/entity_refresh_bus.h"
#include "services/net/translate_error.h"
#include "utils/async_errors.h"
#include "utils/timestamp.h"

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;

struct GoalsStrategyLists {
    QList<Strategy> active;
    QList<Strategy> paused;
    QList<Strategy> pending;
};

// The three requests start before the first suspension, so each carries the load's token.
QCoro::Task<GoalsStrategyLists> goalsFetchStrategyLists(StrategyService service)
{
    auto active = service.listStrategies(QStringLiteral("ACTIVE"));
    auto paused = service.listStrategies(QStringLiteral("PAUSED"));
    auto pending = service.listStrategies(QStringLiteral("PENDING"));
    GoalsStrategyLists lists;
    lists.active = co_await std::move(active);
    lists.paused = co_await std::move(paused);
    lists.pending = co_await std::move(pending);
    co_return lists;
}

} // namespace

GoalsListController::GoalsListController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_goalService(std::move(inputs.goals))
    , m_strategyService(std::move(inputs.strategies))
    , m_bus(inputs.bus)
{
    if (m_bus) {
        m_seen = m_bus->goalsVersion();
        connect(m_bus, &EntityRefreshBus::changed, this, [this] { onBusChanged(); });
    }
}

GoalsListController::~GoalsListController() = default;

QCoro::Task<PaginatedResponse<Goal>> GoalsListController::fetchPage(PaginationParams params)
{
    const GoalService service = m_goalService;
    auto fetching = m_pages.run([service, params] { return service.listGoalsPaginated(params); });
    auto outcome = co_await std::move(fetching);
    if (outcome.dropped()) {
        co_return PaginatedResponse<Goal>{};
    }
    if (outcome.failed()) {
        outcome.rethrow();
    }
    co_return std::move(outcome.value());
}

void GoalsListController::setLoadedGoals(const QList<Goal>& goals)
{
    m_goals = goals;
    m_names = GoalStrategyIndex::namesById(m_goals);
    Q_EMIT changed();
}

QCoro::Task<void> GoalsListController::loadStrategies()
{
    const StrategyService service = m_strategyService;
    auto loading = m_strategyLoad.run([service] { return goalsFetchStrategyLists(service); });
    auto outcome = co_await std::move(loading);
    if (outcome.dropped() || outcome.failed()) {
        // A failed load keeps what the last one gave; nothing is said.
        co_return;
    }
    const GoalsStrategyLists& lists = outcome.value();
    m_byGoal = GoalStrategyIndex::index(lists.active, lists.paused, lists.pending);
    Q_EMIT strategiesChanged();
    Q_EMIT changed();
}

void GoalsListController::onBusChanged()
{
    const qint64 version = m_bus->goalsVersion();
    if (version == m_seen) {
        return;
    }
    m_seen = version;
    m_pages.cancelAll();
    Q_EMIT listReset();
    Q_EMIT changed();
    AsyncErrors::detach(loadStrategies());
}

void GoalsListController::setSearchText(const QString& text)
{
    if (text == m_search) {
        return;
    }
    m_search = text;
    Q_EMIT changed();
}

bool GoalsListController::matchesSearch(const Goal& goal) const
{
    const QString query = m_search.trimmed().toLower();
    if (query.isEmpty()) {
        return true;
    }
    return goal.name().toLower().contains(query) ||
           goal.targetDescription().value_or(QString()).toLower().contains(query);
}

bool GoalsListController::noMatch() const
{
    if (m_goals.isEmpty()) {
        return false;
    }
    return std::none_of(m_goals.cbegin(), m_goals.cend(),
                        [this](const Goal& goal) { return matchesSearch(goal); });
}

QList<Strategy> GoalsListController::runningOf(const QString& goalId) const
{
    return m_byGoal.running.value(goalId);
}

QList<Strategy> GoalsListController::proposalsOf(const QString& goalId) const
{
    return m_byGoal.proposals.value(goalId);
}

QCoro::Task<void> GoalsListController::deleteGoal(QString goalId)
{
    if (m_deleting.contains(goalId)) {
        co_return;
    }
    m_deleting.insert(goalId);
    Q_EMIT changed();
    const GoalService service = m_goalService;
    auto deleting = m_deletes.run([service, goalId] { return service.deleteGoal(goalId); });
    auto outcome = co_await std::move(deleting);
    if (outcome.dropped()) {
        co_return;
    }
    m_deleting.remove(goalId);
    if (outcome.failed()) {
        Q_EMIT feedback(Feedback::deleteFailed, friendlyErrorMessage(outcome.error()));
    } else if (outcome.value()) {
        Q_EMIT feedback(Feedback::deleted, QString());
        if (m_bus) {
            // Every open goals list, this one included, starts again from page 1.
            m_bus->notifyGoalsChanged();
        }
    } else {
        Q_EMIT feedback(Feedback::deleteRefused, QString());
    }
    Q_EMIT changed();
}

ScreenSnapshot GoalsListController::snapshot(std::optional<ScreenIntent> intent,
                                             std::optional<QString> targetEntityId) const
{
    ScreenSnapshotModule::Fields module;
    module.title = QStringLiteral("Goals");
    if (m_goals.isEmpty()) {
        module.moduleId = QStringLiteral("goals.empty");
        module.itemCount = 0;
        module.summary = QStringLiteral("No goals declared yet.");
    } else {
        module.moduleId = QStringLiteral("goals.list");
        module.itemCount = m_goals.size();
        module.summary = GoalStrategyIndex::summary(m_goals);
        Json goals = Json::array();
        for (const Goal& goal : m_goals) {
            goals.push_back(goalItem(goal));
        }
        module.envelope = JsonObject(Json{{"goals", std::move(goals)}});
    }
    return ScreenSnapshot(ScreenSnapshot::Fields{
        .source = QStringLiteral("goals.list"),
        .capturedAt = Timestamp::nowUtc().toIso8601(),
        .modules = {ScreenSnapshotModule(std::move(module))},
        .intent = intent,
        .targetEntityId = std::move(targetEntityId),
    });
}

Json GoalsListController::goalItem(const Goal& goal)
{
    Json item = Json::object();
    item["id"] = goal.id().toStdString();
    item["name"] = goal.name().toStdString();
    item["status"] = goalStatusWire(goal.status()).toStdString();
    item["anchorSubjectName"] =
        goal.anchorSubjectName() ? Json(goal.anchorSubjectName()->toStdString()) : Json(nullptr);
    return item;
}
