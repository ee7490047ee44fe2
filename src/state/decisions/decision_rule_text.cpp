#include "state/decisions/decision_rule_text.h"

#include "repositories/decision_repository.h"
#include "utils/calendar_days.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

namespace DecisionRuleText {

namespace {

QString ruleTextDate(const QDateTime& when)
{
    const QDate date = when.date();
    return QStringLiteral("%1/%2/%3").arg(date.day()).arg(date.month()).arg(date.year());
}

QString ruleTextClock(const QDateTime& when)
{
    const QTime time = when.time();
    return QStringLiteral("%1:%2")
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

nlohmann::ordered_json ruleTextTags(const QStringList& tags)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const QString& tag : tags) {
        list.push_back(tag.toStdString());
    }
    return list;
}

} // namespace

QString statusLabel(DecisionStatus status)
{
    switch (status) {
    case DecisionStatus::ACTIVE:
        return QStringLiteral("Active");
    case DecisionStatus::PAUSED:
        return QStringLiteral("Paused");
    case DecisionStatus::COMPLETED:
        return QStringLiteral("Completed");
    case DecisionStatus::ARCHIVED:
        return QStringLiteral("Archived");
    }
    return QStringLiteral("Active");
}

QString priorityLabel(DecisionPriority priority)
{
    switch (priority) {
    case DecisionPriority::LOW:
        return QStringLiteral("Low");
    case DecisionPriority::MEDIUM:
        return QStringLiteral("Medium");
    case DecisionPriority::HIGH:
        return QStringLiteral("High");
    case DecisionPriority::CRITICAL:
        return QStringLiteral("Only critical");
    }
    return QStringLiteral("Medium");
}

QString originLabel(DecisionOrigin origin)
{
    switch (origin) {
    case DecisionOrigin::relevancePrompt:
        return QStringLiteral("Set up during onboarding");
    case DecisionOrigin::toviaAuthoring:
        return QStringLiteral("I suggested it");
    case DecisionOrigin::manual:
        return QStringLiteral("You asked me for this in chat");
    case DecisionOrigin::migration:
        return QStringLiteral("Carried over");
    }
    return QStringLiteral("You asked me for this in chat");
}

QString importanceLabel(int relevance)
{
    if (relevance >= 9) {
        return QStringLiteral("Critical");
    }
    if (relevance >= 7) {
        return QStringLiteral("Important");
    }
    return QStringLiteral("Routine");
}

QString relativeTime(const QDateTime& created, const QDateTime& now)
{
    const qint64 seconds = created.secsTo(now);
    const qint64 minutes = seconds / 60;
    const qint64 hours = minutes / 60;
    const qint64 days = hours / 24;
    if (minutes < 1) {
        return QStringLiteral("just now");
    }
    if (minutes < 60) {
        return QStringLiteral("%1m ago").arg(minutes);
    }
    if (hours < 24) {
        return QStringLiteral("%1h ago").arg(hours);
    }
    if (days < 7) {
        return QStringLiteral("%1d ago").arg(days);
    }
    return ruleTextDate(created);
}

QString formatDateTime(const QDateTime& when, const QDateTime& now)
{
    const qint64 days = calendarDaysBetween(when, now);
    // A time written with an offset reads at that offset; any other in local time.
    const QDateTime shown = when.timeSpec() == Qt::OffsetFromUTC ? when : when.toLocalTime();
    if (days <= 0) {
        return QStringLiteral("today at ") + ruleTextClock(shown);
    }
    if (days == 1) {
        return QStringLiteral("yesterday at ") + ruleTextClock(shown);
    }
    if (days < 7) {
        return QStringLiteral("%1 days ago").arg(days);
    }
    return ruleTextDate(when);
}

QList<DecisionAction> resequence(const QList<DecisionAction>& actions)
{
    QList<DecisionAction> renumbered;
    renumbered.reserve(actions.size());
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const DecisionAction& action = actions.at(i);
        renumbered.append(DecisionAction({action.id(), action.prose(), action.relevanceScore(),
                                          int(i), action.requiresApproval()}));
    }
    return renumbered;
}

QList<DecisionActionFacts> facts(const QList<DecisionAction>& actions)
{
    QList<DecisionActionFacts> list;
    list.reserve(actions.size());
    for (const DecisionAction& action : actions) {
        list.append({action.prose().trimmed(), action.requiresApproval()});
    }
    return list;
}

QString listSummary(const QList<Decision>& rules)
{
    qsizetype active = 0;
    for (const Decision& rule : rules) {
        if (rule.status() == DecisionStatus::ACTIVE) {
            ++active;
        }
    }
    if (active == rules.size()) {
        return QStringLiteral("%1 active").arg(active);
    }
    return QStringLiteral("%1 active, %2 paused").arg(active).arg(rules.size() - active);
}

nlohmann::ordered_json listItem(const Decision& rule)
{
    return {{"id", rule.id().toStdString()},
            {"condition", rule.condition().toStdString()},
            {"status", decisionStatusWire(rule.status()).toStdString()},
            {"boundTo", ruleTextTags(rule.boundTo())}};
}

nlohmann::ordered_json serialize(const Decision& rule)
{
    return {{"id", rule.id().toStdString()},
            {"condition", rule.condition().toStdString()},
            {"status", decisionStatusWire(rule.status()).toStdString()},
            {"priority", DecisionRepository::priorityWire(rule.priority()).toStdString()},
            {"boundTo", ruleTextTags(rule.boundTo())}};
}

} // namespace DecisionRuleText
