#pragma once

#include "models/session_context.h"
#include "models/session_team_membership.h"
#include "models/team_member_permissions.h"
#include "utils/shared_result.h"
#include "utils/single_flight.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// Whose workspace the signed-in user acts in: a leader's (one of the session's memberships) or,
// with nothing active, the user's own. The leader id is kept in the preference "lastLeaderId",
// which the HTTP client's delegation step reads before every request; it is written before
// listeners are told, so whatever a listener sends already carries the new workspace's headers.
//
// currentLeaderId, currentTeam and permissions are set and cleared together. availableTeams is
// independent of them. Switches (setCurrentTeam, clearAndNavigateToPersonal) and restores run
// one after another in the order they were asked for, so the in-memory workspace and the stored
// preference never disagree. Signing out clears the active workspace and the team list.
// UI thread only.
class TeamContextViewModel final : public QObject {
    Q_OBJECT
public:
    explicit TeamContextViewModel(QObject* parent = nullptr);
    ~TeamContextViewModel() override;

    [[nodiscard]] const std::optional<QString>& currentLeaderId() const { return m_leaderId; }
    // The same as currentLeaderId().
    [[nodiscard]] const std::optional<QString>& leaderId() const { return m_leaderId; }
    [[nodiscard]] const std::optional<SessionTeamMembership>& currentTeam() const { return m_team; }
    // Null while acting for oneself.
    [[nodiscard]] const std::shared_ptr<const TeamMemberPermissions>& permissions() const
    {
        return m_permissions;
    }
    // Empty until published; the team switcher then falls back to the session's memberships.
    [[nodiscard]] const QList<SessionTeamMembership>& availableTeams() const
    {
        return m_availableTeams;
    }
    [[nodiscard]] bool isRestoring() const { return m_restore->isRunning(); }

    // Makes the stored workspace active again when it is among the session's memberships; drops
    // a stored id that is not (with no session context cached the id is kept). Does nothing
    // while a workspace is active; a call while a restore runs joins it. Notifies once.
    QCoro::Task<void> restoreFromStorage();

    // Makes `membership` the active workspace (`leaderId` is the membership's own leaderId).
    // Refuses, with std::invalid_argument and no change, a leader id that is not among the
    // memberships of the cached session context (none cached: not checked). Throws
    // std::runtime_error when the preference cannot be saved; everything is then as before.
    QCoro::Task<void> setCurrentTeam(QString leaderId, SessionTeamMembership membership);

    // Returns to the user's own account. Navigates nowhere: callers do. Same failure rule as
    // setCurrentTeam.
    QCoro::Task<void> clearAndNavigateToPersonal();

    void setAvailableTeams(QList<SessionTeamMembership> teams);

    // The stored "lastLeaderId".
    [[nodiscard]] QCoro::Task<std::optional<QString>> getLastLeaderId() const;

    // False while acting for oneself (the action check grants everything then, by itself).
    [[nodiscard]] bool hasPermission(const QString& name) const;
    // The active membership's layout id (even when it has none), else the session's.
    [[nodiscard]] std::optional<QString> activePersonaLayoutId() const;
    [[nodiscard]] bool isActiveWorkspaceDemo() const;

    // Called, without waiting for what it starts, after every explicit switch (not after a
    // restore). The root points it at the scope holder on every build.
    void setActiveTeamCallback(std::function<void()> callback);

    // Tests only: where the cached session context is read from (unset: the session service).
    using SessionSource = std::function<std::optional<SessionContext>()>;
    static void setSessionSourceForTesting(SessionSource source);

Q_SIGNALS:
    void changed();

private:
    struct Snapshot {
        std::optional<QString> leaderId;
        std::optional<SessionTeamMembership> team;
        std::shared_ptr<const TeamMemberPermissions> permissions;
    };

    [[nodiscard]] static std::optional<SessionContext> sessionContext();
    [[nodiscard]] Snapshot snapshot() const;
    void apply(Snapshot state);
    // Waits for the switches and restores started before this one; answers this one's turn,
    // to be completed when it ends.
    [[nodiscard]] QCoro::Task<SharedResult<void>> waitForTurn();
    [[nodiscard]] QCoro::Task<void> restoreOnce();
    void notifyTeamChanged(const QPointer<TeamContextViewModel>& self);
    void onSignedOut();

    std::optional<QString> m_leaderId;
    std::optional<SessionTeamMembership> m_team;
    std::shared_ptr<const TeamMemberPermissions> m_permissions;
    QList<SessionTeamMembership> m_availableTeams;
    std::function<void()> m_activeTeamCallback;
    // Shared with a running restore, which may outlive this holder (a restart drops it).
    std::shared_ptr<SingleFlight<void>> m_restore = std::make_shared<SingleFlight<void>>();
    std::optional<SharedResult<void>> m_lastTurn;
    QMetaObject::Connection m_authConnection;
};
