#pragma once

#include "models/goal.h"
#include "models/paginated_response.h"
#include "models/pagination_params.h"
#include "models/screen_snapshot.h"
#include "models/strategy.h"
#include "services/net/request_scope.h"
#include "services/rest/office/goal_service.h"
#include "services/rest/office/strategy_service.h"
#include "state/goals/goal_strategy_index.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <optional>

class EntityRefreshBus;

// The goals list: the goals the paged list has loaded, the strategies beside each of them (the
// running and the proposed ones, fetched as three status lists at once), the search over the
// loaded goals, and deleting a goal. The list's identity is the goals version of the refresh
// bus: when it moves, the list starts again from page 1 and the strategies load again; the
// bus's other families are ignored.
//
// Lifetime: owned by the page. Destroying it aborts the page loads, the strategy load and the
// deletes still running; nothing is announced after.
class GoalsListController final : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kPageSize = 25;

    struct Inputs {
        GoalService goals = {};
        StrategyService strategies = {};
        // Watched for the goals version, and told after a delete; none in a bare test.
        EntityRefreshBus* bus = nullptr;
    };

    enum class Feedback { deleted, deleteRefused, deleteFailed };
    Q_ENUM(Feedback)

    explicit GoalsListController(Inputs inputs, QObject* parent = nullptr);
    ~GoalsListController() override;

    // The paged list's fetch. A failure is raised.
    QCoro::Task<PaginatedResponse<Goal>> fetchPage(PaginationParams params);
    // What the paged list hands over after each load: every goal loaded so far.
    void setLoadedGoals(const QList<Goal>& goals);

    // The "ACTIVE", "PAUSED" and "PENDING" lists at once; of overlapping loads the newest
    // applies. A failure keeps what the last load gave.
    QCoro::Task<void> loadStrategies();

    // The goals version acted on last: a new value means a new list, loaded from page 1.
    [[nodiscard]] qint64 listKey() const { return m_seen; }

    void setSearchText(const QString& text);
    [[nodiscard]] bool matchesSearch(const Goal& goal) const;
    [[nodiscard]] bool controlsVisible() const { return !m_goals.isEmpty(); }
    // Goals are loaded and the search hides every one of them.
    [[nodiscard]] bool noMatch() const;

    [[nodiscard]] const QList<Goal>& loadedGoals() const { return m_goals; }
    [[nodiscard]] const QHash<QString, QString>& goalNames() const { return m_names; }
    [[nodiscard]] QList<Strategy> runningOf(const QString& goalId) const;
    [[nodiscard]] QList<Strategy> proposalsOf(const QString& goalId) const;

    // Asks nothing: the page confirms first. One delete per goal at a time; a second is refused.
    QCoro::Task<void> deleteGoal(QString goalId);
    [[nodiscard]] bool isDeleting(const QString& goalId) const
    {
        return m_deleting.contains(goalId);
    }

    // What the page shows the assistant: "goals.list" with the loaded goals, or "goals.empty".
    [[nodiscard]] ScreenSnapshot snapshot(std::optional<ScreenIntent> intent,
                                          std::optional<QString> targetEntityId) const;
    // One published goal: id, name, the snake-case status, and the anchor's name (null when
    // the goal has none).
    [[nodiscard]] static nlohmann::ordered_json goalItem(const Goal& goal);

Q_SIGNALS:
    void changed();
    // The goals version moved: the list starts again from page 1.
    void listReset();
    void strategiesChanged();
    // A delete ended; the message accompanies deleteFailed (the error in the user's words).
    void feedback(GoalsListController::Feedback kind, const QString& message);

private:
    void onBusChanged();

    GoalService m_goalService;
    StrategyService m_strategyService;
    EntityRefreshBus* m_bus = nullptr;
    qint64 m_seen = 0;
    RequestScope m_pages;
    PendingRequest m_strategyLoad;
    RequestScope m_deletes;
    QList<Goal> m_goals;
    QHash<QString, QString> m_names;
    GoalStrategyIndex::ByGoal m_byGoal;
    QSet<QString> m_deleting;
    QString m_search;
};
