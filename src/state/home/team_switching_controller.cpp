#include "state/home/team_switching_controller.h"

#include "models/session_context.h"
#include "services/rest/auth/auth_service.h"
#include "state/team_context_view_model.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QTimer>
#include <qcorotimer.h>

#include <stdexcept>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

QCoro::Task<void> switchTimerWait(std::chrono::milliseconds delay)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(delay);
    co_await timer;
}

} // namespace

TeamSwitchingController::TeamSwitchingController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_in(std::move(inputs))
{
    if (!m_in.wait) {
        m_in.wait = switchTimerWait;
    }
    if (m_in.target.isEmpty()) {
        m_in.target = u"account"_s;
    }
}

TeamSwitchingController::~TeamSwitchingController()
{
    // The attempt still running resumes from here, sees itself dropped and announces nothing.
    blockSignals(true);
    ++m_serial;
    m_fetch.cancel();
    blockSignals(false);
}

QString TeamSwitchingController::progressText() const
{
    return u"Switching to "_s + m_in.target + u"..."_s;
}

QString TeamSwitchingController::errorText() const
{
    return m_error.isEmpty() ? u"Switch failed"_s : m_error;
}

QString TeamSwitchingController::stayText() const
{
    return m_snapshotMembership ? u"Stay on "_s + m_snapshotMembership->leaderName()
                                : u"Stay on your account"_s;
}

void TeamSwitchingController::start()
{
    if (m_started) {
        return;
    }
    m_started = true;
    if (m_in.team) {
        m_snapshotLeaderId = m_in.team->currentLeaderId();
        m_snapshotMembership = m_in.team->currentTeam();
    }
    attempt();
}

void TeamSwitchingController::retry()
{
    if (m_phase != Phase::failed) {
        return;
    }
    m_error.clear();
    attempt();
}

void TeamSwitchingController::stay()
{
    if (m_phase != Phase::failed || !m_in.go) {
        return;
    }
    m_in.go(m_in.homeRoute ? m_in.homeRoute() : QString());
}

void TeamSwitchingController::attempt()
{
    const int serial = ++m_serial;
    m_settled = false;
    m_phase = Phase::switching;
    Q_EMIT changed();
    AsyncErrors::detach(timeOut(serial));
    AsyncErrors::detach(runSteps(serial));
}

QCoro::Task<void> TeamSwitchingController::runSteps(int serial)
{
    const QPointer<TeamSwitchingController> self(this);
    std::exception_ptr failure;
    try {
        if (TeamContextViewModel* team = m_in.team) {
            if (m_in.membership) {
                auto switching =
                    team->setCurrentTeam(m_in.membership->leaderId(), *m_in.membership);
                co_await std::move(switching);
            } else {
                auto switching = team->clearAndNavigateToPersonal();
                co_await std::move(switching);
            }
        }
        if (!self || !isCurrent(serial)) {
            co_return;
        }
        AuthService* auth = m_in.auth;
        std::optional<SessionContext> session;
        if (auth) {
            auth->clearCachedSessionContext();
            auto fetching = m_fetch.run([auth] { return auth->fetchSessionContextWithRetry(); });
            auto outcome = co_await std::move(fetching);
            if (outcome.dropped()) {
                co_return;
            }
            if (outcome.failed()) {
                std::rethrow_exception(outcome.error());
            }
            session = outcome.value();
            if (!session) {
                throw std::runtime_error("Session fetch returned null for new team context");
            }
        }
        if (m_in.flushTeamCaches) {
            auto flushing = m_in.flushTeamCaches();
            co_await std::move(flushing);
        }
        if (!self || !isCurrent(serial)) {
            co_return;
        }
        m_settled = true;
        if (m_in.resetDashboard) {
            m_in.resetDashboard();
        }
        if (session && session->teamMemberships() && !session->teamMemberships()->isEmpty() &&
            m_in.team) {
            m_in.team->setAvailableTeams(*session->teamMemberships());
        }
        if (m_in.go) {
            m_in.go(m_in.homeRoute ? m_in.homeRoute() : QString());
        }
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !isCurrent(serial)) {
        co_return;
    }
    auto failing = fail(serial, AsyncErrors::describe(failure), false);
    co_await std::move(failing);
}

QCoro::Task<void> TeamSwitchingController::timeOut(int serial)
{
    const QPointer<TeamSwitchingController> self(this);
    auto waiting = m_in.wait(kTimeout);
    co_await std::move(waiting);
    if (!self || !isCurrent(serial)) {
        co_return;
    }
    auto failing = fail(serial, u"the switch did not finish within 15 s"_s, true);
    co_await std::move(failing);
}

QCoro::Task<void> TeamSwitchingController::fail(int serial, QString error, bool timedOut)
{
    Q_UNUSED(serial);
    // Settled first: a step of this attempt that completes later changes nothing.
    m_settled = true;
    m_fetch.cancel();
    consolePrint(lcMain(), u"[TeamSwitchingPage] Switch failed: "_s + error);
    const QPointer<TeamSwitchingController> self(this);
    auto reverting = revertToSnapshot();
    co_await std::move(reverting);
    if (!self) {
        co_return;
    }
    m_error = timedOut ? u"Couldn't reach the server. Check your connection and try again."_s
                       : u"Something went wrong while switching. Please try again."_s;
    m_phase = Phase::failed;
    Q_EMIT changed();
}

QCoro::Task<void> TeamSwitchingController::revertToSnapshot()
{
    TeamContextViewModel* team = m_in.team;
    if (!team) {
        co_return;
    }
    try {
        if (!m_snapshotMembership || !m_snapshotLeaderId) {
            auto restoring = team->clearAndNavigateToPersonal();
            co_await std::move(restoring);
        } else {
            auto restoring = team->setCurrentTeam(*m_snapshotLeaderId, *m_snapshotMembership);
            co_await std::move(restoring);
        }
    } catch (...) {
        consolePrint(lcMain(), u"[TeamSwitchingPage] Restoring the workspace failed: "_s +
                                   AsyncErrors::describe(std::current_exception()));
    }
}
