#include "state/artifact_panel_session_guard.h"

#include "services/stores/file_logger.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/auth_state.h"
#include "state/location_router.h"
#include "state/scope_context_view_model.h"
#include "state/shell_mode.h"
#include "state/team_context_view_model.h"
#include "utils/async_errors.h"
#include "utils/rebind_listener.h"

#include <QTimer>

namespace {
QString pathOf(const QString& location)
{
    const qsizetype query = location.indexOf(QLatin1Char('?'));
    return query < 0 ? location : location.left(query);
}

QCoro::Task<void> restoreWorkspace(QPointer<TeamContextViewModel> team,
                                   QPointer<ScopeContextViewModel> scope)
{
    if (team) {
        co_await team->restoreFromStorage();
    }
    if (scope) {
        co_await scope->restoreFromStorage();
    }
}
} // namespace

ArtifactPanelSessionGuard::ArtifactPanelSessionGuard(ArtifactPanelController& panel,
                                                     QObject* parent)
    : QObject(parent)
    , m_panel(&panel)
    , m_signedIn(AuthState::instance().isAuthenticated())
{
    connect(&AuthState::instance(), &AuthState::changed, this,
            &ArtifactPanelSessionGuard::onAuthChanged);
}

ArtifactPanelSessionGuard::~ArtifactPanelSessionGuard() = default;

void ArtifactPanelSessionGuard::setRouter(LocationRouter* router)
{
    rebindListener(m_router, router, this, [this](LocationRouter* next) {
        connect(next, &LocationRouter::locationChanged, this,
                &ArtifactPanelSessionGuard::onRouteChanged);
    });
}

void ArtifactPanelSessionGuard::setWorkspace(TeamContextViewModel* team,
                                             ScopeContextViewModel* scope)
{
    m_scope = scope;
    const bool changed = rebindListener(m_team, team, this, [this](TeamContextViewModel* next) {
        connect(next, &TeamContextViewModel::changed, this,
                &ArtifactPanelSessionGuard::onTeamChanged);
    });
    if (!changed) {
        return;
    }
    if (!team) {
        m_leaderId.reset();
        return;
    }
    m_leaderId = team->leaderId();
    QTimer::singleShot(0, this, [this] { AsyncErrors::detach(restoreWorkspace(m_team, m_scope)); });
}

void ArtifactPanelSessionGuard::onRouteChanged()
{
    if (!m_router) {
        return;
    }
    const QString path = pathOf(m_router->location());
    if (ShellModeRules::isConversationSurface(path) ||
        ShellModeRules::isArtifactEditorSurface(path)) {
        return;
    }
    FileLogger::log(QStringLiteral("[SHELL] route change closes panel: path=") + path);
    if (m_panel) {
        m_panel->setActiveConversation(std::nullopt);
    }
}

void ArtifactPanelSessionGuard::onTeamChanged()
{
    if (!m_team || m_team->leaderId() == m_leaderId) {
        return;
    }
    m_leaderId = m_team->leaderId();
    closePanel();
    if (m_scope) {
        AsyncErrors::detach(m_scope->restoreFromStorage());
    }
}

void ArtifactPanelSessionGuard::onAuthChanged()
{
    const bool signedIn = AuthState::instance().isAuthenticated();
    if (signedIn == m_signedIn) {
        return;
    }
    m_signedIn = signedIn;
    if (!signedIn) {
        closePanel();
    }
}

void ArtifactPanelSessionGuard::closePanel()
{
    if (!m_panel || !m_panel->hasOpenArtifact()) {
        return;
    }
    QTimer::singleShot(0, this, [this] {
        if (m_panel) {
            m_panel->close();
        }
    });
}
