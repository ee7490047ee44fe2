#pragma once

#include "models/session_team_membership.h"
#include "services/net/request_scope.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

class AuthService;
class TeamContextViewModel;

// A switch between the user's own workspace and a leader's, as the switching page carries it
// out: make the workspace active, drop and fetch the session context again, flush the team
// caches, reset the dashboard configuration, publish the session's memberships and go home.
// An attempt that fails, or does not finish within kTimeout, puts back the workspace that was
// active when the controller was made and shows the error with "Try again" and "Stay on …".
//
// A timed-out attempt is over: its session fetch is aborted and any of its steps that still
// completes changes neither the workspace nor the location.
//
// Lifetime: owned by its page. Destroying it aborts the session fetch still running; nothing
// is announced and nothing navigates after. UI thread only.
class TeamSwitchingController final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kTimeout{15000};
    // Resumes after the given time (the time-out's clock; tests drive it by hand).
    using Wait = std::function<QCoro::Task<void>(std::chrono::milliseconds)>;

    struct Inputs {
        // Shown in "Switching to <target>..."; empty reads as "account".
        QString target;
        // The workspace to switch to; absent: the user's own.
        std::optional<SessionTeamMembership> membership;
        QPointer<TeamContextViewModel> team;
        // Must outlive the controller.
        AuthService* auth = nullptr;
        std::function<QCoro::Task<void>()> flushTeamCaches;
        std::function<void()> resetDashboard;
        // The home location for the current workspace.
        std::function<QString()> homeRoute;
        std::function<void(const QString& location)> go;
        // Empty: a single-shot timer.
        Wait wait;
    };

    enum class Phase { switching, failed };

    explicit TeamSwitchingController(Inputs inputs, QObject* parent = nullptr);
    ~TeamSwitchingController() override;

    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] const QString& target() const { return m_in.target; }
    [[nodiscard]] const std::optional<SessionTeamMembership>& membership() const
    {
        return m_in.membership;
    }
    // "Switching to <target>..."
    [[nodiscard]] QString progressText() const;
    // The error shown in the failed phase ("Switch failed" when empty).
    [[nodiscard]] QString errorText() const;
    // "Stay on <the previous leader's name>", or "Stay on your account".
    [[nodiscard]] QString stayText() const;

    // Takes the snapshot of the active workspace and makes the first attempt. Once.
    void start();
    // Another attempt, back to the same snapshot on failure. Only in the failed phase.
    void retry();
    // Goes home without a further change. Only in the failed phase.
    void stay();

Q_SIGNALS:
    void changed();

private:
    void attempt();
    QCoro::Task<void> runSteps(int serial);
    QCoro::Task<void> timeOut(int serial);
    QCoro::Task<void> fail(int serial, QString error, bool timedOut);
    QCoro::Task<void> revertToSnapshot();
    [[nodiscard]] bool isCurrent(int serial) const { return serial == m_serial && !m_settled; }

    Inputs m_in;
    PendingRequest m_fetch;
    std::optional<QString> m_snapshotLeaderId;
    std::optional<SessionTeamMembership> m_snapshotMembership;
    Phase m_phase = Phase::switching;
    QString m_error;
    int m_serial = 0;
    bool m_settled = false;
    bool m_started = false;
};
