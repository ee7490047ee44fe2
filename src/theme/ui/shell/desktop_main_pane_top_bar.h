#pragma once

#include "models/session_context.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class LocationRouter;
class PageTopBar;
class RootStateHolders;
class ShellTopBarMounted;
class TeamPill;

// The desktop shell's one top bar across the window: a PageTopBar showing the chrome that the
// page in the main pane publishes (PageChromeRegistry::current()), with the window menus as its
// leading control (120 wide), the workspace pill in its centre (a click opens the team switcher
// on the session's memberships) and, after the page's own actions, the shell's controls: the
// files of the conversation the artifact panel is bound to, the conversation-list toggle and
// the document-panel toggle (both left out when the chrome hides the shell's toggles; the
// latter only while an artifact is open) and help.
//
// The back control follows the chrome; when the chrome leaves it open it is shown when the
// router can pop or the chrome brings its own back action.
//
// Pages publish while they are being built, so a chrome change rebuilds the bar on the next
// turn of the event loop, once however many changes came in that turn. While the bar is shown
// (from the turn after it appears until it is hidden or destroyed) shellTopBarMounted() is true.
class DesktopMainPaneTopBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 52;
    static constexpr double kMenusWidth = 120;
    static constexpr double kFilesPopupWidth = 320;

    using SessionSource = std::function<std::optional<SessionContext>()>;

    explicit DesktopMainPaneTopBar(QWidget* parent = nullptr);
    ~DesktopMainPaneTopBar() override;

    // The router whose path the help button reads and the root's providers (workspace, theme,
    // zoom, artifact panel). Either may be null. Rebuilds.
    void attach(LocationRouter* router, RootStateHolders* holders);

    [[nodiscard]] static ShellTopBarMounted& shellTopBarMounted();

    [[nodiscard]] PageTopBar* bar() const { return m_bar; }
    [[nodiscard]] TeamPill* teamPill() const;

    // The "/profile/help" location for the page at `location` (path, optionally with a query).
    [[nodiscard]] static QString helpLocationFor(const QString& location);

    // Tests only: where the memberships come from (unset: the auth service's session) and
    // whether the router can pop (unset: the navigators around the bar).
    static void setSessionSourceForTesting(SessionSource source);
    static void setCanPopForTesting(std::function<bool()> canPop);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void scheduleRebuild();
    void rebuild();
    void openTeamSwitcher();
    [[nodiscard]] std::optional<SessionContext> session() const;
    [[nodiscard]] bool routerCanPop() const;

    QPointer<LocationRouter> m_router;
    RootStateHolders* m_holders = nullptr;
    PageTopBar* m_bar = nullptr;
    QPointer<TeamPill> m_pill;
    bool m_rebuildPending = false;
    bool m_mountedByThis = false;
};
