#pragma once

#include "models/session_context.h"
#include "models/session_team_membership.h"
#include "utils/timestamp.h"

#include <QList>
#include <QString>

#include <optional>

// The rules behind the team pill, the team switcher and the supporter's leader cards, kept
// apart from the widgets so they can be checked without a window.
class TeamSwitchRules final {
public:
    // The memberships the pill counts: the session's when the session is known and carries its
    // membership list, else the view model's list.
    [[nodiscard]] static QList<SessionTeamMembership>
    pillMemberships(const std::optional<SessionContext>& session,
                    const QList<SessionTeamMembership>& viewModelTeams);
    // The pill takes no room when there is nothing to switch between and no leader is active.
    [[nodiscard]] static bool isPillHidden(const QList<SessionTeamMembership>& memberships,
                                           bool hasActiveTeam);

    // Keeps the given order. The query is trimmed and compared in lower case as a plain
    // substring of the leader's name, else of the leader's e-mail.
    [[nodiscard]] static QList<SessionTeamMembership>
    filterTeams(const QList<SessionTeamMembership>& teams, const QString& search);

    // The upper-case first letter of `name`, or `fallback` when it is blank.
    [[nodiscard]] static QString initialOf(const QString& name,
                                           const QString& fallback = QStringLiteral("T"));

    // The words after "Supporting " on a leader card: "recently" without a readable start,
    // "since today" for less than a whole day (a start in the future too), else "for N days",
    // "for N months" (31 to 365 days, N = days / 30) or "for N years" (N = days / 365).
    [[nodiscard]] static QString supportDuration(const std::optional<QString>& createdAt,
                                                 const Timestamp& now);

    TeamSwitchRules() = delete;
};
