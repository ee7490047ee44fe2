#include "app/app_router.h"

#include "app/router/not_found_page.h"
#include "app/router/page_results.h"
#include "app/router/route_matcher.h"
#include "app/router/route_table.h"
#include "models/conversation_handoff.h"
#include "services/app_wide/service_locator.h"
#include "services/rest/chat/file_upload_service.h"
#include "services/rest/messaging/messaging_composer_api.h"
#include "services/rest/office/projects_service.h"
#include "services/stores/file_logger.h"
#include "state/active_screen_context.h"
#include "state/auth_state.h"
#include "state/chat/chat_controller.h"
#include "state/navigation_history.h"
#include "state/navigation_sink.h"
#include "state/permission_utils.h"
#include "state/role_based_navigation.h"
#include "state/floating_composer_session.h"
#include "state/root_state_holders.h"
#include "state/screen_context_registry.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/ui/desktop_shell_v2.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/shell/shell_main_pane.h"
#include "theme/ui/shell/shell_navigator.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/page_transitions.h"
#include "utils/responsive_utils.h"
#include "utils/uri_components.h"
#include "widgets/artifact_panel/artifact_panel_view.h"
#include "widgets/artifact_panel/formats/saga_review_grid_view.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "widgets/chat/link_cards/chat_link_environment.h"
#include "widgets/chat/attachment_drop_region.h"
#include "widgets/chat/resolved_interrupt_navigation.h"
#include "widgets/chat/screen_context_deeplink_button.h"
#include "widgets/composer/floating_composer_host.h"

#include <QPointer>
#include <QEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <QSet>

#include <exception>
#include <utility>

struct AppRouter::Resolved {
    QString location;
    RouteMatch match;
    RouterState state;
    // A loop or too many redirects: the error page for `location`.
    bool failed = false;
};

namespace {
PageTransition transitionOf(const std::optional<RouteTransition>& kind)
{
    switch (kind.value_or(RouteTransition::platformAware)) {
    case RouteTransition::fade:
        return PageTransitions::fade();
    case RouteTransition::slideFromLeft:
        return PageTransitions::slideFromLeft();
    case RouteTransition::slideFromRight:
        return PageTransitions::slideFromRight();
    case RouteTransition::scale:
        return PageTransitions::scale();
    case RouteTransition::platformAware:
        break;
    }
    return PageTransitions::platformAware();
}

// The floating composer asks the messaging composer API for its AI reply drafts.
FloatingComposerHost::ReplyDrafts composerReplyDrafts()
{
    FloatingComposerHost::ReplyDrafts drafts;
    drafts.draftForThread = [](QString threadId, QString platform, QString platformAccountId,
                               std::optional<QString> guidance) {
        return MessagingComposerApi::instance().draftForThread(
            std::move(threadId), std::move(platform), std::move(platformAccountId),
            std::move(guidance));
    };
    drafts.regenerateDraft = [](QString pendingActionId, std::optional<QString> guidance) {
        return MessagingComposerApi::instance().regenerateDraft(std::move(pendingActionId),
                                                                std::move(guidance));
    };
    return drafts;
}

// A story project, for the links of resolved interrupts.
QCoro::Task<std::optional<Project>> readProject(QString projectId)
{
    const ProjectsService projects;
    std::optional<Project> project = co_await projects.getProject(std::move(projectId));
    co_return project;
}

// Files dragged onto the shell's main pane (page and composer) are staged for the composer's
// next turn, while the pane allows drops: the expanded frame, a route that shows the composer,
// no modal open.
void appRouterMountDropRegion(DesktopShellV2& shell, RootStateHolders& holders)
{
    shell.wrapMainPane([&holders](ShellMainPane* pane) {
        auto* region = new AttachmentDropRegion(pane, &holders.attachmentStaging(),
                                                pane->dropsEnabled(), FileUploadService::upload());
        QObject::connect(pane, &ShellMainPane::dropsEnabledChanged, region,
                         &AttachmentDropRegion::setEnabledForDrops);
        // A dropped duplicate's stored copy opens in the app's artifact panel.
        region->setArtifactPanel(&holders.artifactPanel());
        return region;
    });
    ArtifactPanelView::installInShell(&holders.artifactPanel(), &holders.floatingComposer());
    // Cards in the transcript that open something in the side panel (a broadcast review, among
    // others) reach the app's one panel through the link environment.
    ChatLinkEnvironment::current().panel = [panel = QPointer<ArtifactPanelController>(
                                                &holders.artifactPanel())] { return panel.data(); };
    // A resolved interrupt's story project opens its manuscript once the service names it.
    ResolvedInterruptNavigation::current().project = readProject;
    // A broadcast review answers its interrupt through the chat of its own conversation: the
    // one the floating composer is attached to, when it shows that conversation.
    SagaReviewGridView::setChatLookup([&holders](const QString& conversationId) -> ChatController* {
        ChatController* chat = holders.floatingComposer().attachedChat();
        return chat && chat->conversationId() == conversationId ? chat : nullptr;
    });
}

bool isDashboardPath(const QString& path)
{
    return path == QLatin1String("/dashboard") || path == QLatin1String("/scope") ||
           path == QLatin1String("/unified-home");
}
} // namespace

QString AppRouter::initialLocation()
{
    try {
        (void)ServiceLocator::instance().notificationService();
    } catch (const std::exception& e) {
        consolePrint(
            lcUi(), QStringLiteral("[AppRouter] ⚠️ Error checking for pending notification: ") +
                        QString::fromUtf8(e.what()));
    } catch (...) {
        consolePrint(lcUi(),
                     QStringLiteral("[AppRouter] ⚠️ Error checking for pending notification: "
                                    "unknown error"));
    }
    consolePrint(lcUi(), QStringLiteral("[AppRouter] 🚀 Normal app launch, initial route: /login"));
    return QStringLiteral("/login");
}

namespace {

// A push whose caller waits for the value the pushed page leaves the shell's stack with.
QCoro::Task<std::optional<QVariant>> appRouterPushForResult(QPointer<AppRouter> router,
                                                            QString location, std::any extra)
{
    if (!router) {
        co_return std::nullopt;
    }
    auto waiting =
        pushOntoForResult(router->shellNavigator(), [router, location, extra = std::move(extra)] {
            if (router) {
                router->push(location, extra);
            }
        });
    co_return co_await std::move(waiting);
}

} // namespace

std::unique_ptr<AppRouter> AppRouter::createRouter(RootStateHolders* holders)
{
    const QString initial = initialLocation();
    RouteTree tree{RouteTable::outsideShellRoutes(), RouteTable::studioEditorRoutes(),
                   RouteTable::onboardingOutsideShellRoutes(), RouteTable::shellRoutes()};
    auto router = createWithTree(std::move(tree), holders, initial);
    NavigationHistory::instance().attach(router.get());
    // Helpers outside the interface layer navigate through the sink.
    NavigationSink::instance().setHandler(
        [guard = QPointer<AppRouter>(router.get())](const QString& location) {
            if (guard) {
                guard->go(location);
            }
        });
    NavigationSink::instance().setPushHandler(
        [guard = QPointer<AppRouter>(router.get())](const QString& location) {
            if (guard) {
                guard->push(location);
            }
        });
    NavigationSink::instance().setExtraPushHandler(
        [guard = QPointer<AppRouter>(router.get())](const QString& location,
                                                    const std::any& extra) {
            if (guard) {
                guard->push(location, extra);
            }
        });
    NavigationSink::instance().setResultPushHandler(
        [guard = QPointer<AppRouter>(router.get())](const QString& location,
                                                    const std::any& extra) {
            return appRouterPushForResult(guard, location, extra);
        });
    // A new chat started from a page carries the page's snapshot and a draft prompt.
    ScreenContextDeeplinkButton::setNavigator(
        [guard = QPointer<AppRouter>(router.get())](QWidget*, const QString& location,
                                                    const ConversationHandoff& handoff) {
            if (guard) {
                guard->push(location, handoff);
            }
        });
    router->m_ownsNavigationSink = true;
    return router;
}

std::unique_ptr<AppRouter> AppRouter::createWithTree(RouteTree tree, RootStateHolders* holders,
                                                     const QString& initialLocation)
{
    std::unique_ptr<AppRouter> router(new AppRouter(std::move(tree), holders));
    router->go(initialLocation);
    if (!router->m_root->isVisible()) {
        // Chosen before the window had its size: the home of a signed-in user depends on it.
        router->m_initialRedo = InitialRedo{initialLocation, router->location()};
        router->m_root->installEventFilter(router.get());
    }
    return router;
}

AppRouter::AppRouter(RouteTree tree, RootStateHolders* holders)
    : m_tree(std::move(tree))
    , m_holders(holders)
    , m_root(new RouterNavigator(QStringLiteral("root")))
{
    m_emptyState.router = this;
    connect(m_root, &RouterNavigator::stackChanged, this, [this] { onStackChanged(); });
    connect(&authState(), &AuthState::changed, this, [this] { refresh(); });
    // Watches the width too: a page chosen by the layout follows it (see eventFilter).
    m_root->installEventFilter(this);
}

bool AppRouter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_root && event->type() == QEvent::Resize) {
        onWidthChanged();
    }
    if (watched == m_root && event->type() == QEvent::Show && m_initialRedo) {
        const InitialRedo redo = *m_initialRedo;
        m_initialRedo.reset();
        // Only while nobody has navigated since.
        if (location() == redo.reached && redo.reached != redo.initial) {
            QTimer::singleShot(0, this, [this, redo] {
                if (location() == redo.reached) {
                    go(redo.initial);
                }
            });
        }
    }
    return LocationRouter::eventFilter(watched, event);
}

void AppRouter::onWidthChanged()
{
    const RouterState current = currentState();
    if (current.location.isEmpty() || m_navigating) {
        return;
    }
    const bool expanded = ResponsiveUtils::isExpandedWidth(WidgetResponsive::windowWidth(m_root));
    if (ResponsiveUtils::isExpandedWidth(current.context.windowWidth) == expanded) {
        return;
    }
    // The home is a different page in the narrow and the expanded layouts: the one the user is
    // on is built again for the layout now shown, after the resize has been laid out. Every
    // other page keeps its widgets; the redirects that read the width run again.
    QTimer::singleShot(0, this, [this, location = current.location] {
        const RouterState now = currentState();
        if (now.location != location) {
            return;
        }
        const bool wide = ResponsiveUtils::isExpandedWidth(WidgetResponsive::windowWidth(m_root));
        if (ResponsiveUtils::isExpandedWidth(now.context.windowWidth) == wide) {
            return;
        }
        if (now.fullPattern == QStringLiteral("/unified-home")) {
            // The narrow home: the expanded layout's home is another location ("/" picks it);
            // a conversation shown there is shown again in the expanded layout's page.
            if (wide && !now.query(QStringLiteral("conversationId"))) {
                go(QStringLiteral("/"));
            } else {
                go(now.location, now.extra);
            }
        } else {
            refresh();
        }
    });
}

AppRouter::~AppRouter()
{
    // Nobody hears of the stacks emptied on the way out.
    m_navigating = true;
    disconnect(&authState(), nullptr, this, nullptr);
    if (m_ownsNavigationSink) {
        NavigationSink::instance().setHandler({});
        NavigationSink::instance().setPushHandler({});
        NavigationSink::instance().setExtraPushHandler({});
        NavigationSink::instance().setResultPushHandler({});
    }
    releaseShell();
    delete m_root.data();
}

QWidget* AppRouter::widget() const
{
    return m_root;
}

RouterNavigator* AppRouter::rootNavigator() const
{
    return m_root;
}

RouterNavigator* AppRouter::shellNavigator() const
{
    return m_shellNavigator;
}

DesktopShellV2* AppRouter::shell() const
{
    return m_shell;
}

void AppRouter::setHolders(RootStateHolders* holders)
{
    m_holders = holders;
    if (m_shell) {
        m_shell->attach(this, m_holders);
    }
    refresh();
}

NavigationContext AppRouter::navigationContext() const
{
    NavigationContext context;
    context.teamContext = m_holders ? &m_holders->teamContext() : nullptr;
    context.windowWidth = WidgetResponsive::windowWidth(m_root);
    context.owner = m_root.data();
    return context;
}

QWidget* AppRouter::currentPage() const
{
    RouterNavigator* top = m_root;
    if (m_shell && m_root && m_root->topWidget() == m_shell && m_shellNavigator) {
        top = m_shellNavigator;
    }
    if (!top) {
        return nullptr;
    }
    const QList<QWidget*> pages = top->widgets();
    for (auto it = pages.crbegin(); it != pages.crend(); ++it) {
        if (m_states.count(*it)) {
            return *it;
        }
    }
    return nullptr;
}

const RouterState& AppRouter::currentState() const
{
    const auto it = m_states.find(currentPage());
    return it == m_states.end() ? m_emptyState : it->second;
}

QString AppRouter::location() const
{
    return currentState().location;
}

void AppRouter::go(const QString& location, std::any extra)
{
    navigate(location, std::move(extra), Mode::go);
}

void AppRouter::push(const QString& location, std::any extra)
{
    navigate(location, std::move(extra), Mode::push);
}

bool AppRouter::canPop() const
{
    if (m_root && m_root->topWidget() == m_shell && m_shellNavigator &&
        m_shellNavigator->canPop()) {
        return true;
    }
    return m_root && m_root->canPop();
}

bool AppRouter::pop()
{
    if (m_root && m_root->topWidget() == m_shell && m_shellNavigator && m_shellNavigator->pop()) {
        return true;
    }
    return m_root && m_root->pop();
}

void AppRouter::refresh()
{
    if (m_refreshing) {
        return;
    }
    const RouterState current = currentState();
    if (current.location.isEmpty()) {
        return;
    }
    m_refreshing = true;
    const Resolved resolved = resolve(current.location, current.extra);
    m_refreshing = false;
    if (resolved.failed || resolved.location != current.location) {
        go(resolved.failed ? current.location : resolved.location, current.extra);
    }
}

RouterState AppRouter::stateFor(const QString& location, const RouteMatch& match,
                                const std::any& extra) const
{
    const ParsedLocation parsed = ParsedLocation::parse(location);
    RouterState state;
    state.location = location;
    state.path = parsed.path;
    state.queryItems = parsed.queryItems;
    state.pathParameters = match.pathParameters;
    state.extra = extra;
    state.fullPattern = match.fullPattern;
    state.router = const_cast<AppRouter*>(this);
    state.holders = m_holders;
    state.context = navigationContext();
    return state;
}

std::optional<QString> AppRouter::topLevelRedirect(const RouterState& state) const
{
    const bool signedIn = authState().isAuthenticated();
    if (state.path == QLatin1String("/")) {
        return signedIn ? RoleBasedNavigation::getHomeRouteSync(state.context)
                        : QStringLiteral("/login");
    }
    const QString& pattern = state.fullPattern;
    if (signedIn) {
        if (pattern == QLatin1String("/login") && !authState().isPostAuthNavigating) {
            return RoleBasedNavigation::getHomeRouteSync(state.context);
        }
        return std::nullopt;
    }
    // "/reset-password" is open as well: the link of a reset mail is opened signed out.
    if (pattern == QLatin1String("/login") || pattern.startsWith(QLatin1String("/onboarding")) ||
        pattern.startsWith(QLatin1String("/collect-email")) ||
        pattern == QLatin1String("/contact") || pattern == QLatin1String("/help") ||
        pattern == QLatin1String("/reset-password")) {
        return std::nullopt;
    }
    FileLogger::log(QStringLiteral("[ROUTER] Redirecting to /login: fullPath=") + pattern +
                    QStringLiteral(" loggedIn=false"));
    return QStringLiteral("/login");
}

std::optional<QString> AppRouter::routeRedirects(const RouteMatch& match,
                                                 const RouterState& state) const
{
    for (const RouteEntry* route : match.chain) {
        if (route->permissionKey) {
            if (auto refused =
                    PermissionUtils::checkRoutePermission(state.context, *route->permissionKey)) {
                return refused;
            }
        }
        if (route->redirect) {
            if (auto next = route->redirect(state)) {
                return next;
            }
        }
    }
    return std::nullopt;
}

AppRouter::Resolved AppRouter::resolve(const QString& location, const std::any& extra) const
{
    Resolved resolved;
    resolved.location = location;
    QSet<QString> seen{location};
    int redirects = 0;
    while (true) {
        resolved.match = matchRoute(m_tree, ParsedLocation::parse(resolved.location).path);
        resolved.state = stateFor(resolved.location, resolved.match, extra);
        std::optional<QString> next = topLevelRedirect(resolved.state);
        if (!next && resolved.match.matched()) {
            next = routeRedirects(resolved.match, resolved.state);
        }
        if (!next || *next == resolved.location) {
            return resolved;
        }
        if (++redirects > kMaxRedirects || seen.contains(*next)) {
            debugPrint(lcUi(), QStringLiteral("[ROUTER] Redirect limit or loop at %1").arg(*next));
            resolved.failed = true;
            resolved.location = location;
            return resolved;
        }
        seen.insert(*next);
        resolved.location = *next;
    }
}

void AppRouter::navigate(const QString& location, std::any extra, Mode mode)
{
    const Resolved resolved = resolve(location, extra);
    {
        // One location change per navigation, told once both navigators hold their pages.
        const QScopedValueRollback<bool> batch(m_navigating, true);
        if (resolved.failed || !resolved.match.matched()) {
            showError(resolved.location, mode);
        } else {
            showMatch(resolved, mode);
        }
    }
    onStackChanged();
}

void AppRouter::remember(QWidget* page, RouterState state)
{
    state.pageKey = QStringLiteral("page-%1").arg(m_nextPageKey++);
    m_states[page] = std::move(state);
    connect(page, &QObject::destroyed, this, [this, page] { m_states.erase(page); });
}

QWidget* AppRouter::buildPage(const RouteEntry& route, const RouterState& state)
{
    if (!route.builder) {
        return nullptr;
    }
    RouterState own = state;
    own.pageKey = QStringLiteral("page-%1").arg(m_nextPageKey);
    QWidget* page = route.builder(own);
    if (page) {
        remember(page, std::move(own));
    }
    return page;
}

void AppRouter::showError(const QString& location, Mode mode)
{
    auto* page = new NotFoundPage(
        location, [this] { go(RoleBasedNavigation::getHomeRouteSync(navigationContext())); });
    RouteMatch none;
    remember(page, stateFor(location, none, {}));
    RouterNavigator::Page entry{page, location, PageTransitions::platformAware()};
    if (mode == Mode::push) {
        m_root->push(std::move(entry));
        return;
    }
    releaseShell();
    std::vector<RouterNavigator::Page> pages;
    pages.push_back(std::move(entry));
    m_root->replaceAll(std::move(pages));
}

void AppRouter::showMatch(const Resolved& resolved, Mode mode)
{
    const RouteMatch& match = resolved.match;
    const bool onRoot = match.onRootNavigator();

    std::vector<RouterNavigator::Page> pages;
    if (mode == Mode::push) {
        if (QWidget* page = buildPage(*match.chain.back(), resolved.state)) {
            pages.push_back(
                {page, resolved.location, transitionOf(match.chain.back()->transition)});
        }
    } else {
        for (const RouteEntry* route : match.chain) {
            if (QWidget* page = buildPage(*route, resolved.state)) {
                pages.push_back({page, resolved.location, transitionOf(route->transition)});
            }
        }
    }
    if (pages.empty()) {
        // A chain of redirect-only routes that did not redirect has nothing to show.
        showError(resolved.location, mode);
        return;
    }

    if (onRoot) {
        if (mode == Mode::push) {
            m_root->push(std::move(pages.back()));
            return;
        }
        releaseShell();
        m_root->replaceAll(std::move(pages));
        return;
    }

    // Inside a shell that is already there, the navigation's own kind; a new shell starts with
    // the matched pages.
    const bool hadShell = m_shell && m_root->widgets().contains(m_shell.data());
    ensureShell(resolved.state, mode);
    if (hadShell && mode == Mode::push) {
        m_shellNavigator->push(std::move(pages.back()));
    } else {
        m_shellNavigator->replaceAll(std::move(pages));
    }
}

void AppRouter::ensureShell(const RouterState& state, Mode mode)
{
    if (m_shell && m_root->widgets().contains(m_shell.data())) {
        if (m_root->topWidget() == m_shell) {
            return;
        }
        // Root pages lying over the shell: a push uncovers it, a go leaves only the shell.
        if (mode == Mode::push) {
            m_root->popUntil(m_shell);
            return;
        }
        std::vector<RouterNavigator::Page> pages;
        pages.push_back({m_shell, std::nullopt, PageTransitions::platformAware()});
        m_root->replaceAll(std::move(pages));
        return;
    }
    releaseShell();
    auto* navigator = new RouterNavigator(QString::fromLatin1(ShellNavigatorKey::kDebugLabel));
    navigator->addObserver(&NavigationHistory::shellDepthObserver());
    connect(navigator, &RouterNavigator::stackChanged, this, [this] { onStackChanged(); });
    m_shellNavigator = navigator;
    ShellNavigatorKey::registerNavigator(navigator);
    m_shell = new DesktopShellV2(navigator, nullptr);
    if (m_holders) {
        appRouterMountDropRegion(*m_shell, *m_holders);
    }
    m_shell->attach(this, m_holders);
    rebuildComposer(state);
    RouterNavigator::Page frame{m_shell, std::nullopt, PageTransitions::platformAware()};
    if (mode == Mode::push) {
        m_root->push(std::move(frame));
        return;
    }
    std::vector<RouterNavigator::Page> pages;
    pages.push_back(std::move(frame));
    m_root->replaceAll(std::move(pages));
}

void AppRouter::releaseShell()
{
    if (!m_shell) {
        return;
    }
    if (m_shellNavigator) {
        // Its pages leave with it: the depth observer is told, as it counts them.
        m_shellNavigator->replaceAll({});
        m_shellNavigator->removeObserver(&NavigationHistory::shellDepthObserver());
        if (ShellNavigatorKey::currentNavigator() == m_shellNavigator) {
            ShellNavigatorKey::registerNavigator(nullptr);
        }
    }
    // The root navigator deletes the frame once it leaves the stack; a frame that is not on
    // the stack is deleted here.
    if (!m_root || !m_root->widgets().contains(m_shell.data())) {
        m_shell->deleteLater();
    }
    m_shell.clear();
    m_shellNavigator.clear();
}

void AppRouter::rebuildComposer(const RouterState& state)
{
    if (!m_shell) {
        return;
    }
    // The ask callback uses the location of the latest build of the shell.
    const QString shellPath = state.path;
    auto* host = new FloatingComposerHost(
        [this, shellPath](const QString& text, const QList<Attachment>& files) {
            ask(shellPath, text, files);
        },
        m_holders);
    host->setReplyDrafts(composerReplyDrafts());
    // Leaving a page forgets what it declared to the composer (capabilities, pending action);
    // the host does that when it sees the path change.
    if (!m_composerPath.isEmpty()) {
        host->setRoutePath(m_composerPath);
    }
    host->setRoutePath(shellPath);
    m_composerPath = shellPath;
    m_shell->setComposer(host);
}

QString AppRouter::conversationLocationFor(const QString& text)
{
    return QStringLiteral("/conversation/new?query=") + UriComponents::encodeQueryComponent(text);
}

void AppRouter::ask(const QString& shellPath, const QString& text, const QList<Attachment>& files)
{
    if (!ShellNavigatorKey::currentNavigator()) {
        return;
    }
    std::optional<ScreenSnapshot> snapshot;
    if (isDashboardPath(shellPath)) {
        snapshot = ScreenContextRegistry::dashboard().snapshot();
    } else if (m_holders) {
        snapshot = m_holders->activeScreenContext().snapshotForRoute(shellPath);
    }
    const QString target = conversationLocationFor(text);
    if (!snapshot && files.isEmpty()) {
        push(target);
        return;
    }
    ConversationHandoff handoff;
    if (!files.isEmpty()) {
        handoff.attachments = files;
    }
    handoff.screenSnapshot = snapshot;
    push(target, handoff);
}

void AppRouter::onStackChanged()
{
    if (m_navigating) {
        return;
    }
    if (m_shell && m_root && !m_root->widgets().contains(m_shell.data())) {
        // The shell page left the root stack (popped): its navigator goes with it.
        const QScopedValueRollback<bool> batch(m_navigating, true);
        releaseShell();
    }
    const QString now = location();
    if (now == m_lastLocation) {
        return;
    }
    m_lastLocation = now;
    if (m_shell && m_root && m_root->topWidget() == m_shell) {
        // The shell is built again for every location inside it.
        rebuildComposer(currentState());
    }
    Q_EMIT locationChanged(now);
}
