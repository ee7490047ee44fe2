#pragma once

#include "app/router/route_entry.h"
#include "state/location_router.h"
#include "state/navigation_context.h"
#include "state/router_state.h"

#include <QPointer>
#include <QString>

#include <any>
#include <memory>
#include <optional>
#include <unordered_map>

class DesktopShellV2;
class QWidget;
class RootStateHolders;
class RouterNavigator;
struct RouteMatch;

// The application's router: turns every location into pages on the root navigator (routes
// outside the shell) or on the shell navigator inside the shell page. Every navigation runs the
// top-level redirect, then the permission checks and redirects of the matched routes, outer to
// inner; a location that no route matches, a redirect loop or more than five redirects in a
// row end on the error page. Re-runs the redirects whenever AuthState notifies. UI thread only.
class AppRouter final : public LocationRouter {
    Q_OBJECT
public:
    static constexpr int kMaxRedirects = 5;

    // The application's router over the route table, at the initial location, with the
    // navigation history attached and NavigationSink's handler installed. Called once by the
    // root.
    [[nodiscard]] static std::unique_ptr<AppRouter>
    createRouter(RootStateHolders* holders = nullptr);
    // A router over `tree` starting at `initialLocation`; attaches nothing (tests).
    [[nodiscard]] static std::unique_ptr<AppRouter>
    createWithTree(RouteTree tree, RootStateHolders* holders, const QString& initialLocation);
    ~AppRouter() override;

    // The root navigator, shown by the root. Deleted with the router unless its parent deletes
    // it first.
    [[nodiscard]] QWidget* widget() const;
    [[nodiscard]] RouterNavigator* rootNavigator() const;
    // The shell's navigator while the shell page is on the root navigator, else null.
    [[nodiscard]] RouterNavigator* shellNavigator() const;
    [[nodiscard]] DesktopShellV2* shell() const;

    // The providers handed to builders and redirects; re-runs the redirects of the current
    // location.
    void setHolders(RootStateHolders* holders);

    // The current location (path and query) as navigated to, after redirects.
    [[nodiscard]] QString location() const override;
    void goTo(const QString& location) override { go(location); }
    // The state of the page on top (its location, parameters and extra).
    [[nodiscard]] const RouterState& currentState() const;
    // The page built for the current location (the innermost page of its chain).
    [[nodiscard]] QWidget* currentPage() const;

    // Replaces the page stack of the target navigator by the pages of the matched chain.
    void go(const QString& location, std::any extra = {});
    // Puts the matched page on top of the current stack of its navigator.
    void push(const QString& location, std::any extra = {});
    // Pops the topmost navigator that can pop; false when none can.
    bool pop();
    [[nodiscard]] bool canPop() const;
    // Re-runs the redirects for the current location and follows them.
    void refresh();

    // What the checks read: the provided workspace holder and the router's window width.
    [[nodiscard]] NavigationContext navigationContext() const;

    // The location the composer hands a question to: "/conversation/new?query=" and the text
    // as a query component.
    [[nodiscard]] static QString conversationLocationFor(const QString& text);
    // The root's first location ("/login"); prepares the notification service first.
    [[nodiscard]] static QString initialLocation();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Mode { go, push };
    // The first navigation when it ran before the view was shown.
    struct InitialRedo {
        QString initial;
        QString reached;
    };
    struct Resolved;

    AppRouter(RouteTree tree, RootStateHolders* holders);

    void navigate(const QString& location, std::any extra, Mode mode);
    [[nodiscard]] Resolved resolve(const QString& location, const std::any& extra) const;
    [[nodiscard]] RouterState stateFor(const QString& location, const RouteMatch& match,
                                       const std::any& extra) const;
    [[nodiscard]] std::optional<QString> topLevelRedirect(const RouterState& state) const;
    [[nodiscard]] std::optional<QString> routeRedirects(const RouteMatch& match,
                                                        const RouterState& state) const;
    void showError(const QString& location, Mode mode);
    void showMatch(const Resolved& resolved, Mode mode);
    [[nodiscard]] QWidget* buildPage(const RouteEntry& route, const RouterState& state);
    void ensureShell(const RouterState& state, Mode mode);
    void rebuildComposer(const RouterState& state);
    void ask(const QString& shellPath, const QString& text, const QList<class Attachment>& files);
    void releaseShell();
    void remember(QWidget* page, RouterState state);
    void onStackChanged();
    void onWidthChanged();

    RouteTree m_tree;
    RootStateHolders* m_holders = nullptr;
    QPointer<RouterNavigator> m_root;
    QPointer<DesktopShellV2> m_shell;
    QPointer<RouterNavigator> m_shellNavigator;
    // The route path the floating composer was last built for.
    QString m_composerPath;
    std::unordered_map<const QWidget*, RouterState> m_states;
    RouterState m_emptyState;
    QString m_lastLocation;
    int m_nextPageKey = 1;
    bool m_refreshing = false;
    bool m_navigating = false;
    bool m_ownsNavigationSink = false;
    std::optional<InitialRedo> m_initialRedo;
};
