#include "state/strategies/strategy_text.h"

#include "utils/uri_components.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

namespace StrategyText {

QString statusLabel(StrategyStatus status)
{
    switch (status) {
    case StrategyStatus::pending:
        return QStringLiteral("Draft");
    case StrategyStatus::active:
        return QStringLiteral("Running");
    case StrategyStatus::paused:
        return QStringLiteral("Paused");
    case StrategyStatus::achieved:
        return QStringLiteral("Reached the goal");
    case StrategyStatus::abandoned:
        return QStringLiteral("Stopped");
    case StrategyStatus::superseded:
        return QStringLiteral("Replaced");
    }
    return QStringLiteral("Draft");
}

QString statusName(StrategyStatus status)
{
    switch (status) {
    case StrategyStatus::pending:
        return QStringLiteral("pending");
    case StrategyStatus::active:
        return QStringLiteral("active");
    case StrategyStatus::paused:
        return QStringLiteral("paused");
    case StrategyStatus::achieved:
        return QStringLiteral("achieved");
    case StrategyStatus::abandoned:
        return QStringLiteral("abandoned");
    case StrategyStatus::superseded:
        return QStringLiteral("superseded");
    }
    return QStringLiteral("pending");
}

bool isProposal(const Strategy& strategy)
{
    return strategy.proposedAt().has_value() && !strategy.activatedAt().has_value();
}

QString pluralise(qsizetype count, const QString& singular, const QString& plural)
{
    return QString::number(count) + u' ' + (count == 1 ? singular : plural);
}

QString duration(qint64 minutes)
{
    if (minutes < 60) {
        return QString::number(minutes) + u'm';
    }
    if (minutes < 1440) {
        return QString::number(static_cast<qint64>(std::round(minutes / 60.0))) + u'h';
    }
    return QString::number(static_cast<qint64>(std::round(minutes / 1440.0))) + u'd';
}

bool hasCadence(const Strategy& strategy)
{
    return strategy.expectedTimeToFirstSignalMin().has_value() ||
           strategy.expectedTimeToOutcomeMin().has_value() ||
           !strategy.reviewCronSchedule().value_or(QString()).isEmpty();
}

std::optional<QString> sharedGoalsNote(const Strategy& strategy)
{
    if (strategy.goalIds().size() < 2 || !strategy.hydratedGoals()) {
        return std::nullopt;
    }
    QStringList names;
    for (const StrategyReference& goal : *strategy.hydratedGoals()) {
        if (!goal.name().isEmpty()) {
            names.append(goal.name());
        }
    }
    if (names.size() < 2) {
        return std::nullopt;
    }
    return names.join(QStringLiteral(", "));
}

QString reviewTime(const Timestamp& time, const Timestamp& now)
{
    const qint64 minutes = (now.toMillisSinceEpoch() - time.toMillisSinceEpoch()) / 60000;
    if (minutes < 1) {
        return QStringLiteral("Just now");
    }
    if (minutes < 60) {
        return QString::number(minutes) + QStringLiteral("m ago");
    }
    const qint64 hours = minutes / 60;
    if (hours < 24) {
        return QString::number(hours) + QStringLiteral("h ago");
    }
    const qint64 days = hours / 24;
    if (days < 7) {
        return QString::number(days) + QStringLiteral("d ago");
    }
    const QDate day = time.toQDateTime().date();
    return QStringLiteral("%1/%2/%3").arg(day.day()).arg(day.month()).arg(day.year());
}

nlohmann::ordered_json serialize(const Strategy& strategy)
{
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    map["id"] = strategy.id().toStdString();
    map["name"] = strategy.name().toStdString();
    map["status"] = statusName(strategy.status()).toStdString();
    if (!strategy.narrative().trimmed().isEmpty()) {
        map["narrative"] = strategy.narrative().toStdString();
    }
    const auto idList = [](const QStringList& ids) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const QString& id : ids) {
            list.push_back(id.toStdString());
        }
        return list;
    };
    if (!strategy.goalIds().isEmpty()) {
        map["goalIds"] = idList(strategy.goalIds());
    }
    if (!strategy.subjectIds().isEmpty()) {
        map["subjectIds"] = idList(strategy.subjectIds());
    }
    return map;
}

QString restrategizePrompt(const QString& goalLabel)
{
    const QString label = goalLabel.trimmed();
    if (label.isEmpty()) {
        return QStringLiteral("I want to restrategize this strategy.");
    }
    return QStringLiteral("I want to restrategize my plan for: ") + label + u'.';
}

QString strategizePrompt(const QString& goalName)
{
    const QString name = goalName.trimmed();
    if (name.isEmpty()) {
        return QStringLiteral("Help me build a strategy for this goal.");
    }
    return QStringLiteral("Help me build a strategy for: ") + name + u'.';
}

QString conversationLocation(const QString& conversationId, const QString& prompt)
{
    return QStringLiteral("/conversation/") + UriComponents::encodePathComponent(conversationId) +
           QStringLiteral("?query=") + UriComponents::encodeQueryComponent(prompt);
}

} // namespace StrategyText
