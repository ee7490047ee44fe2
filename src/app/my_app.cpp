#include "app/my_app.h"

#include "app/app_router.h"
#include "services/app_wide/service_locator.h"
#include "services/platform/notification_service.h"
#include "state/app_restart.h"
#include "state/dashboard/widget_orchestrator.h"
#include "state/post_auth_navigation.h"
#include "state/role_based_navigation.h"
#include "state/root_state_holders.h"
#include "state/scope_context_view_model.h"
#include "state/team_context_view_model.h"
#include "state/theme_provider.h"
#include "theme/app_theme.h"
#include "theme/system_color_scheme.h"
#include "theme/theme_animator.h"
#include "theme/ui/force_update_gate.h"
#include "theme/ui/move_to_applications_prompt.h"
#include "theme/ui/shell/windows_caption_overlay.h"
#include "utils/text_scale.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace {
bool g_deferredStartQueued = false;

// How long the deferred start waits for a first frame that does not come (a root never shown).
constexpr int kFirstFrameWaitMs = 1000;

// Runs a callback once after the first frame that shows the root: from the event loop's first
// pass after the first paint of the root or of a widget inside it (the pass that painted it also
// flushed the frame to the screen), or after kFirstFrameWaitMs when nothing of the root has been
// painted by then. Any widget inside counts, since opaque children may leave the root itself
// nothing to paint.
class AfterFirstFrame final : public QObject {
public:
    AfterFirstFrame(QWidget* root, std::function<void()> callback)
        : QObject(root)
        , m_root(root)
        , m_callback(std::move(callback))
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(kFirstFrameWaitMs, this, [this] { run(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget == m_root || m_root->isAncestorOf(widget)) {
                qApp->removeEventFilter(this);
                QTimer::singleShot(0, this, [this] { run(); });
            }
        }
        return false;
    }

private:
    void run()
    {
        if (!m_callback) {
            return;
        }
        qApp->removeEventFilter(this);
        const std::function<void()> callback = std::exchange(m_callback, {});
        deleteLater();
        callback();
    }

    QWidget* m_root;
    std::function<void()> m_callback;
};

} // namespace

void runAfterFirstFrame(QWidget* root, std::function<void()> callback)
{
    new AfterFirstFrame(root, std::move(callback));
}

namespace {
double systemTextScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() / 96.0 : 1.0;
}
} // namespace

MyApp::MyApp(std::function<void()> deferredStart, QWidget* parent)
    : QWidget(parent)
    , m_deferredStart(std::move(deferredStart))
{
    setObjectName(QStringLiteral("MyApp"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // In the system mode the look follows the desktop while the app runs.
    connect(&SystemColorScheme::instance(), &SystemColorScheme::changed, this, [this] {
        if (m_holders && m_holders->theme().themeMode() == ThemeMode::system) {
            applyTheme();
        }
    });
    connect(&AppRestart::notifier(), &AppRestart::valueChanged, this,
            [this](int value) { rebuildRoot(value); });
    rebuildRoot(AppRestart::notifier().value());
}

MyApp::~MyApp()
{
    // The installed home route reads the router that goes below.
    PostAuthNavigation::setHomeRoute({});
    // The pages go before the holders they read.
    m_router.reset();
}

void MyApp::resetDeferredStartForTesting()
{
    g_deferredStartQueued = false;
}

void MyApp::rebuildRoot(int restartValue)
{
    if (restartValue > 0 && m_holdersKey != -1 && restartValue != m_holdersKey) {
        // A new router after the new holders; its pages go before the holders they read.
        m_router.reset();
    }
    if (!m_holders || restartValue != m_holdersKey) {
        // The tree is keyed by the counter: a new value discards every holder.
        delete m_tree.data();
        m_holders = std::make_unique<RootStateHolders>();
        m_holdersKey = restartValue;
        if (m_router) {
            m_router->setHolders(m_holders.get());
        }
        connect(&m_holders->theme(), &ThemeProvider::changed, this, [this] { rebuild(); });
    }
    if (!m_router) {
        makeRouter();
    }
    rebuild();
}

void MyApp::makeRouter()
{
    // The router keeps its own page stacks: a location change rebuilds nothing here.
    m_router = AppRouter::createRouter(m_holders.get());
    // The post-sign-in navigation goes home by the layout of the router's window.
    PostAuthNavigation::setHomeRoute([router = QPointer<AppRouter>(m_router.get())] {
        return RoleBasedNavigation::homeForBreakpoint(router ? router->navigationContext()
                                                             : NavigationContext{});
    });
}

void MyApp::rebuild()
{
    buildApplication();
}

void MyApp::buildApplication()
{
    // Read without listening: the link is set again on every build.
    auto& team = m_holders->teamContext();
    auto& scope = m_holders->scopeContext();
    team.setActiveTeamCallback([target = QPointer<ScopeContextViewModel>(&scope)] {
        if (target) {
            target->onActiveTeamChanged();
        }
    });
    applyTheme();

    QWidget* tree = buildPageTree();
    delete m_tree.data();
    m_tree = tree;
    layout()->addWidget(tree);
    ++m_builds;
    Q_EMIT built();
}

void MyApp::applyTheme()
{
    const ThemeMode mode = m_holders->theme().themeMode();
    const bool dark = mode == ThemeMode::system ? SystemColorScheme::instance().isDark()
                                                : mode == ThemeMode::dark;
    // The root takes the animated theme's palette; the application palette stays the
    // desktop's, which the system colour scheme reads.
    auto& animator = ThemeAnimator::instance();
    animator.attach(this);
    animator.animateTo(dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
    setAutoFillBackground(true);
}

QWidget* MyApp::buildPageTree()
{
    // The notification service navigates with the current router when a notification opens.
    auto& notifications = ServiceLocator::instance().notificationService();
    notifications.setNavigator([router = QPointer<AppRouter>(m_router.get())](const QString& to) {
        if (router) {
            router->go(to);
        }
    });
    // Opening a digest notification refreshes the dashboard's digest card.
    notifications.setDigestRefresher([]() -> QCoro::Task<void> {
        auto waiting = ServiceLocator::instance().widgetOrchestratorAsync();
        WidgetOrchestrator* orchestrator = co_await std::move(waiting);
        auto refresh = orchestrator->refreshModule(QStringLiteral("digest"));
        co_await std::move(refresh);
    });

    if (!g_deferredStartQueued) {
        g_deferredStartQueued = true;
        // After the first frame that shows the page being built.
        runAfterFirstFrame(this, [start = m_deferredStart] {
            if (start) {
                start();
            }
        });
    }

    // The router's view moves into the new wrappers before the old tree is deleted.
    QWidget* page = m_router->widget();
    m_page = page;
    auto* prompt = new MoveToApplicationsPrompt(page);
    auto* gate = new ForceUpdateGate(prompt);
    auto* overlay = new WindowsCaptionOverlay(gate, this);
    QFont font = overlay->font();
    font.setPointSizeF(font.pointSizeF() * TextScale::correction(systemTextScale()));
    overlay->setFont(font);
    return overlay;
}
