#pragma once

#include "models/session_team_membership.h"

#include <qcorotask.h>

#include <chrono>
#include <optional>

// Starting a switch between the user's own account and a leader workspace: the switching page
// at "/switching" performs it. Repeated starts within kGuard of one another are ignored. UI
// thread only.
class TeamSwitching final {
public:
    static constexpr std::chrono::milliseconds kGuard{500};

    // Goes to "/switching?target=<leader name, percent-encoded>", handing the membership to the
    // switching page (takeSwitchTarget). A failing navigation reaches the caller; the guard
    // still ends after kGuard.
    static QCoro::Task<void> switchToTeam(SessionTeamMembership membership);
    // The same with the target "your account" and no membership.
    static QCoro::Task<void> switchToPersonal();
    // Empties the caches of the workspace being left: the data cache, the dashboard
    // orchestrator's (when one is registered; its failure is passed over) and the locator's.
    static QCoro::Task<void> flushTeamCaches();

    // The membership handed over with the last switch's navigation, once; none after a switch
    // to the own account.
    [[nodiscard]] static std::optional<SessionTeamMembership> takeSwitchTarget();
    [[nodiscard]] static bool isSwitchInProgress();

    TeamSwitching() = delete;

private:
    static void start(const QString& target, std::optional<SessionTeamMembership> membership);
};
