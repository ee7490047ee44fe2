#pragma once

#include "models/goal.h"
#include "models/strategy.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// What the goals list shows of the strategies beside each goal, and how it describes its goals.
namespace GoalStrategyIndex {

// The strategies of each goal id: running ones (the active list, then the paused one) and
// proposals (the pending list), each in server order. A strategy of several goals is listed
// under each of them; empty goal ids are skipped.
struct ByGoal {
    QHash<QString, QList<Strategy>> running;
    QHash<QString, QList<Strategy>> proposals;
};
[[nodiscard]] ByGoal index(const QList<Strategy>& active, const QList<Strategy>& paused,
                           const QList<Strategy>& pending);

// The id → name map of the loaded goals that have a name.
[[nodiscard]] QHash<QString, QString> namesById(const QList<Goal>& goals);

// The names of the strategy's other goals that are known by name: "Grow", "A, B", or
// "A, B +2 more"; none when no other goal has a known name.
[[nodiscard]] std::optional<QString> alsoServes(const Strategy& strategy, const QString& goalId,
                                                const QHash<QString, QString>& names);

// "Pending", "Active", "Off pace", "On pace", "Achieved", "Abandoned".
[[nodiscard]] QString statusLabel(GoalStatus status);

// "2 Active, 1 Pending": the count per status label in the order each label first occurs.
[[nodiscard]] QString summary(const QList<Goal>& goals);

} // namespace GoalStrategyIndex
