#include "state/team_switch_rules.h"

namespace {

constexpr qint64 kMicrosPerDay = qint64(24) * 60 * 60 * 1000 * 1000;

bool containsFolded(const QString& haystack, const QString& lowerNeedle)
{
    return haystack.toLower().contains(lowerNeedle);
}

QString countedUnit(qint64 count, const QString& unit)
{
    return QStringLiteral("for %1 %2%3")
        .arg(count)
        .arg(unit, count > 1 ? QStringLiteral("s") : QString());
}

} // namespace

QList<SessionTeamMembership>
TeamSwitchRules::pillMemberships(const std::optional<SessionContext>& session,
                                 const QList<SessionTeamMembership>& viewModelTeams)
{
    if (session && session->teamMemberships()) {
        return *session->teamMemberships();
    }
    return viewModelTeams;
}

bool TeamSwitchRules::isPillHidden(const QList<SessionTeamMembership>& memberships,
                                   bool hasActiveTeam)
{
    return memberships.isEmpty() && !hasActiveTeam;
}

QList<SessionTeamMembership> TeamSwitchRules::filterTeams(const QList<SessionTeamMembership>& teams,
                                                          const QString& search)
{
    const QString query = search.trimmed().toLower();
    if (query.isEmpty()) {
        return teams;
    }
    QList<SessionTeamMembership> kept;
    for (const SessionTeamMembership& team : teams) {
        if (containsFolded(team.leaderName(), query) || containsFolded(team.leaderEmail(), query)) {
            kept.append(team);
        }
    }
    return kept;
}

QString TeamSwitchRules::initialOf(const QString& name, const QString& fallback)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        return fallback;
    }
    // A letter outside the basic plane is two code units: keep both.
    const qsizetype length = trimmed.at(0).isHighSurrogate() && trimmed.size() > 1 ? 2 : 1;
    return trimmed.left(length).toUpper();
}

QString TeamSwitchRules::supportDuration(const std::optional<QString>& createdAt,
                                         const Timestamp& now)
{
    if (!createdAt) {
        return QStringLiteral("recently");
    }
    const std::optional<Timestamp> start = Timestamp::parseIso8601(*createdAt);
    if (!start) {
        return QStringLiteral("recently");
    }
    const qint64 elapsed = now.toMicrosSinceEpoch() - start->toMicrosSinceEpoch();
    const qint64 days = elapsed < 0 ? 0 : elapsed / kMicrosPerDay;
    if (days > 365) {
        return countedUnit(days / 365, QStringLiteral("year"));
    }
    if (days >= 31) {
        return countedUnit(days / 30, QStringLiteral("month"));
    }
    if (days >= 1) {
        return countedUnit(days, QStringLiteral("day"));
    }
    return QStringLiteral("since today");
}
