#include "state/team_context_view_model.h"

#include "services/app_wide/service_locator.h"
#include "services/rest/auth/auth_service.h"
#include "services/stores/preferences_store.h"
#include "services/stores/session_keys.h"
#include "state/auth_state.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QPointer>

#include <stdexcept>

namespace {

TeamContextViewModel::SessionSource& sessionSource()
{
    static TeamContextViewModel::SessionSource source;
    return source;
}

const SessionTeamMembership* findMembership(const SessionContext::Memberships& memberships,
                                            const QString& leaderId)
{
    for (const auto& membership : memberships) {
        if (membership.leaderId() == leaderId) {
            return &membership;
        }
    }
    return nullptr;
}

// Puts the preference back as it was before a failed write, so the delegation step does not
// send headers for a workspace that never became active.
void restorePreference(const std::optional<QString>& previous)
{
    auto& prefs = PreferencesStore::instance();
    if (previous) {
        prefs.setString(SessionKeys::lastLeaderId, *previous);
    } else {
        prefs.remove(SessionKeys::lastLeaderId);
    }
}

// Ends a switch's turn however its body leaves, so the next one never waits for ever.
class TurnGuard final {
public:
    explicit TurnGuard(SharedResult<void> turn)
        : m_turn(std::move(turn))
    {
    }
    ~TurnGuard() { m_turn.complete(); }
    TurnGuard(const TurnGuard&) = delete;
    TurnGuard& operator=(const TurnGuard&) = delete;

private:
    SharedResult<void> m_turn;
};

} // namespace

TeamContextViewModel::TeamContextViewModel(QObject* parent)
    : QObject(parent)
{
    m_authConnection = connect(&AuthState::instance(), &AuthState::changed, this, [this] {
        if (!AuthState::instance().isAuthenticated()) {
            onSignedOut();
        }
    });
}

TeamContextViewModel::~TeamContextViewModel()
{
    disconnect(m_authConnection);
}

void TeamContextViewModel::setSessionSourceForTesting(SessionSource source)
{
    sessionSource() = std::move(source);
}

std::optional<SessionContext> TeamContextViewModel::sessionContext()
{
    if (sessionSource()) {
        return sessionSource()();
    }
    return ServiceLocator::instance().authService().sessionContext();
}

TeamContextViewModel::Snapshot TeamContextViewModel::snapshot() const
{
    return {m_leaderId, m_team, m_permissions};
}

void TeamContextViewModel::apply(Snapshot state)
{
    m_leaderId = std::move(state.leaderId);
    m_team = std::move(state.team);
    m_permissions = std::move(state.permissions);
}

QCoro::Task<SharedResult<void>> TeamContextViewModel::waitForTurn()
{
    SharedResult<void> mine;
    const std::optional<SharedResult<void>> previous = m_lastTurn;
    m_lastTurn = mine;
    if (previous && !previous->isDone()) {
        co_await previous->wait();
    }
    co_return SharedResult<void>(mine);
}

QCoro::Task<void> TeamContextViewModel::restoreFromStorage()
{
    if (m_leaderId) {
        co_return;
    }
    const auto flight = m_restore;
    co_await flight->run([this]() -> QCoro::Task<void> { return restoreOnce(); });
}

QCoro::Task<void> TeamContextViewModel::restoreOnce()
{
    QPointer self(this);
    const TurnGuard turn(co_await waitForTurn());
    if (!self) {
        co_return;
    }
    // A switch that ran first decided the workspace; a restore never replaces it.
    if (m_leaderId) {
        co_return;
    }
    {
        auto& prefs = PreferencesStore::instance();
        const std::optional<QString> stored = prefs.getString(SessionKeys::lastLeaderId);
        const std::optional<SessionContext> context = sessionContext();
        const std::shared_ptr<const SessionContext::Memberships> memberships =
            context ? context->teamMemberships() : nullptr;
        if (memberships && !memberships->isEmpty()) {
            m_availableTeams = *memberships;
        }
        if (stored && !stored->isEmpty() && memberships) {
            if (const auto* found = findMembership(*memberships, *stored)) {
                apply({*stored, *found, found->sharedPermissions()});
                debugPrint(lcAuth(), QStringLiteral("[TeamContext] Restored from storage: ") +
                                         *stored + QStringLiteral(" (") + found->leaderName() +
                                         QStringLiteral(")"));
            } else {
                prefs.remove(SessionKeys::lastLeaderId);
                debugPrint(lcAuth(),
                           QStringLiteral("[TeamContext] Cleared stale lastLeaderId: ") + *stored);
            }
        }
        Q_EMIT changed();
    }
}

QCoro::Task<void> TeamContextViewModel::setCurrentTeam(QString leaderId,
                                                       SessionTeamMembership membership)
{
    QPointer self(this);
    const TurnGuard turn(co_await waitForTurn());
    if (!self) {
        co_return;
    }
    if (const auto context = sessionContext()) {
        if (!findMembership(context->teamMembershipsOrEmpty(), leaderId)) {
            debugPrint(lcAuth(),
                       QStringLiteral("[TeamContext] Refused unknown leader: ") + leaderId);
            throw std::invalid_argument("The leader is not among the session's memberships");
        }
    }
    const Snapshot before = snapshot();
    const std::optional<QString> storedBefore =
        PreferencesStore::instance().getString(SessionKeys::lastLeaderId);
    auto permissions = membership.sharedPermissions();
    apply({leaderId, membership, std::move(permissions)});
    if (!PreferencesStore::instance().setString(SessionKeys::lastLeaderId, leaderId)) {
        apply(before);
        restorePreference(storedBefore);
        throw std::runtime_error("Could not save the active workspace");
    }
    debugPrint(lcAuth(), QStringLiteral("[TeamContext] Set current team: ") + leaderId +
                             QStringLiteral(" (") + membership.leaderName() + QStringLiteral(")"));
    Q_EMIT changed();
    notifyTeamChanged(self);
}

QCoro::Task<void> TeamContextViewModel::clearAndNavigateToPersonal()
{
    QPointer self(this);
    const TurnGuard turn(co_await waitForTurn());
    if (!self) {
        co_return;
    }
    const Snapshot before = snapshot();
    const std::optional<QString> storedBefore =
        PreferencesStore::instance().getString(SessionKeys::lastLeaderId);
    apply({});
    if (!PreferencesStore::instance().remove(SessionKeys::lastLeaderId)) {
        apply(before);
        restorePreference(storedBefore);
        throw std::runtime_error("Could not save the active workspace");
    }
    debugPrint(lcAuth(), QStringLiteral("[TeamContext] Switched to personal account"));
    Q_EMIT changed();
    notifyTeamChanged(self);
}

// Read after the notification: a listener may have replaced the callback or destroyed this
// holder.
void TeamContextViewModel::notifyTeamChanged(const QPointer<TeamContextViewModel>& self)
{
    if (!self || !m_activeTeamCallback) {
        return;
    }
    const auto callback = m_activeTeamCallback;
    callback();
}

void TeamContextViewModel::setAvailableTeams(QList<SessionTeamMembership> teams)
{
    m_availableTeams = std::move(teams);
    debugPrint(lcAuth(), QStringLiteral("[TeamContext] Available teams set: ") +
                             QString::number(m_availableTeams.size()));
    Q_EMIT changed();
}

QCoro::Task<std::optional<QString>> TeamContextViewModel::getLastLeaderId() const
{
    std::optional<QString> stored =
        PreferencesStore::instance().getString(SessionKeys::lastLeaderId);
    co_return std::optional<QString>(stored);
}

bool TeamContextViewModel::hasPermission(const QString& name) const
{
    return m_permissions && m_permissions->hasPermission(name);
}

std::optional<QString> TeamContextViewModel::activePersonaLayoutId() const
{
    if (m_team) {
        return m_team->leaderPersonaLayoutId();
    }
    const auto context = sessionContext();
    return context ? context->personaLayoutId() : std::nullopt;
}

bool TeamContextViewModel::isActiveWorkspaceDemo() const
{
    if (m_team) {
        return m_team->leaderIsDemoAccount();
    }
    const auto context = sessionContext();
    return context && context->isDemoAccount();
}

void TeamContextViewModel::setActiveTeamCallback(std::function<void()> callback)
{
    m_activeTeamCallback = std::move(callback);
}

// The session service removes "lastLeaderId" itself; what stays in memory would otherwise let
// the next account see the previous one's workspace, permissions and teams.
void TeamContextViewModel::onSignedOut()
{
    if (!m_leaderId && m_availableTeams.isEmpty()) {
        return;
    }
    apply({});
    m_availableTeams.clear();
    debugPrint(lcAuth(), QStringLiteral("[TeamContext] Cleared on sign-out"));
    Q_EMIT changed();
}
