#include "state/goals/goal_strategy_index.h"

#include <QStringList>

namespace GoalStrategyIndex {

namespace {

void indexInto(QHash<QString, QList<Strategy>>& map, const QList<Strategy>& strategies)
{
    for (const Strategy& strategy : strategies) {
        for (const QString& goalId : strategy.goalIds()) {
            if (!goalId.isEmpty()) {
                map[goalId].append(strategy);
            }
        }
    }
}

} // namespace

ByGoal index(const QList<Strategy>& active, const QList<Strategy>& paused,
             const QList<Strategy>& pending)
{
    ByGoal byGoal;
    indexInto(byGoal.running, active);
    indexInto(byGoal.running, paused);
    indexInto(byGoal.proposals, pending);
    return byGoal;
}

QHash<QString, QString> namesById(const QList<Goal>& goals)
{
    QHash<QString, QString> names;
    for (const Goal& goal : goals) {
        if (!goal.name().isEmpty()) {
            names.insert(goal.id(), goal.name());
        }
    }
    return names;
}

std::optional<QString> alsoServes(const Strategy& strategy, const QString& goalId,
                                  const QHash<QString, QString>& names)
{
    QStringList others;
    for (const QString& id : strategy.goalIds()) {
        if (id == goalId) {
            continue;
        }
        const QString name = names.value(id);
        if (!name.isEmpty()) {
            others.append(name);
        }
    }
    if (others.isEmpty()) {
        return std::nullopt;
    }
    if (others.size() <= 2) {
        return others.join(QStringLiteral(", "));
    }
    return others.mid(0, 2).join(QStringLiteral(", ")) + QStringLiteral(" +") +
           QString::number(others.size() - 2) + QStringLiteral(" more");
}

QString statusLabel(GoalStatus status)
{
    switch (status) {
    case GoalStatus::pending:
        return QStringLiteral("Pending");
    case GoalStatus::active:
        return QStringLiteral("Active");
    case GoalStatus::offPace:
        return QStringLiteral("Off pace");
    case GoalStatus::onPace:
        return QStringLiteral("On pace");
    case GoalStatus::achieved:
        return QStringLiteral("Achieved");
    case GoalStatus::abandoned:
        return QStringLiteral("Abandoned");
    }
    return QStringLiteral("Pending");
}

QString summary(const QList<Goal>& goals)
{
    QStringList labels;
    QList<int> counts;
    for (const Goal& goal : goals) {
        const QString label = statusLabel(goal.status());
        const qsizetype at = labels.indexOf(label);
        if (at < 0) {
            labels.append(label);
            counts.append(1);
        } else {
            ++counts[at];
        }
    }
    QStringList parts;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        parts.append(QString::number(counts.at(i)) + u' ' + labels.at(i));
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace GoalStrategyIndex
