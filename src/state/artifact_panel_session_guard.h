#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class ArtifactPanelController;
class LocationRouter;
class ScopeContextViewModel;
class TeamContextViewModel;

// Closes the artifact panel when the session says so, for as long as it lives (the desktop
// shell keeps one while its expanded frame is shown):
// - a route change away from the conversation surfaces and the artifact editor unbinds the
//   panel's conversation (which closes a conversation-bound panel) and logs one line;
// - a switch to another leader's workspace closes an open artifact and restores that
//   workspace's scope;
// - signing out closes an open artifact.
// Closes run after the current event and only while the guard still exists.
class ArtifactPanelSessionGuard final : public QObject {
    Q_OBJECT
public:
    explicit ArtifactPanelSessionGuard(ArtifactPanelController& panel, QObject* parent = nullptr);
    ~ArtifactPanelSessionGuard() override;

    // Listens to `router` instead of the remembered one (null: none).
    void setRouter(LocationRouter* router);
    // Listens to `team` instead of the remembered one and remembers its leader id; after the
    // current event restores the team's and then the scope's stored state. Equal pointers
    // change nothing.
    void setWorkspace(TeamContextViewModel* team, ScopeContextViewModel* scope);

private:
    void onRouteChanged();
    void onTeamChanged();
    void onAuthChanged();
    void closePanel();

    // The root's controller; may go first at shutdown.
    QPointer<ArtifactPanelController> m_panel;
    QPointer<LocationRouter> m_router;
    QPointer<TeamContextViewModel> m_team;
    QPointer<ScopeContextViewModel> m_scope;
    std::optional<QString> m_leaderId;
    bool m_signedIn = false;
};
