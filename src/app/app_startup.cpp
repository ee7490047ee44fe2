#include "app/app_startup.h"

#include "app/app_modules.h"
#include "app/error_handlers.h"
#include "app/main_window.h"
#include "app/my_app.h"
#include "app/root_ui_bridge.h"
#include "app/start_pages.h"
#include "app/window_manager.h"
#include "config/env_config.h"
#include "services/app_wide/service_locator.h"
#include "services/media/video_tools_manager.h"
#include "services/net/dio_client.h"
#include "services/net/logged_call.h"
#include "services/net/session_hooks.h"
#include "services/platform/app_version.h"
#include "services/platform/connectivity_service.h"
#include "services/platform/notification_service.h"
#include "services/platform/update_service.h"
#include "services/platform/x11_desktop_context_plugin.h"
#include "services/rest/auth/auth_service.h"
#include "services/rest/diagnostics/diagnostics_reporter.h"
#include "services/stores/console_log_service.h"
#include "services/stores/file_logger.h"
#include "services/stores/secure_store.h"
#include "services/stores/session_keys.h"
#include "state/auth_state.h"
#include "state/session_state_hooks.h"
#include "theme/ui/indeterminate_spinner.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/settled.h"
#include "widgets/oauth/oauth_asset_picker_sheet.h"

#include <QGuiApplication>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <functional>
#include <optional>

namespace {
int g_deferredRuns = 0;
// From the deferred start's end to the pages' release.
constexpr std::chrono::seconds kStartSettle{1};

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// One start-up step whose failure never stops the start: its line after it, or the failure's.
QCoro::Task<void> startStep(std::function<QCoro::Task<void>()> step, QString done, QString failed)
{
    auto running = RestCall::succeeded(RestCall::guarded({&lcMain(), failed}, std::move(step)));
    if (co_await std::move(running)) {
        consolePrint(lcMain(), done);
    }
}

QCoro::Task<void> coldStartProbe()
{
    auto& store = SecureStore::instance();
    // The three reads go to the credential service together: one round trip, not three.
    // Each is awaited, so none is left running if an earlier one fails.
    auto accessRead = settle([&store] { return store.read(SessionKeys::accessToken); });
    auto refreshRead = settle([&store] { return store.read(SessionKeys::refreshToken); });
    auto expiryRead = settle([&store] { return store.read(SessionKeys::tokenExpiresAt); });
    const Settled<std::optional<QString>> access = co_await std::move(accessRead);
    const Settled<std::optional<QString>> refresh = co_await std::move(refreshRead);
    const Settled<std::optional<QString>> expiry = co_await std::move(expiryRead);
    for (const std::exception_ptr& failure : {access.failure, refresh.failure, expiry.failure}) {
        if (failure) {
            FileLogger::log(QStringLiteral("[COLD_START] Keychain probe FAILED: ") +
                            AsyncErrors::describe(failure));
            co_return;
        }
    }
    // Presence only; never a token.
    FileLogger::log(QStringLiteral("[COLD_START] Keychain probe: access=") +
                    boolText(access.value->has_value()) + QStringLiteral(" refresh=") +
                    boolText(refresh.value->has_value()) + QStringLiteral(" expiry=") +
                    expiry.value->value_or(QStringLiteral("null")));
}
} // namespace

QString lifecycleStateText(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        return QStringLiteral("AppLifecycleState.resumed");
    case Qt::ApplicationInactive:
        return QStringLiteral("AppLifecycleState.inactive");
    case Qt::ApplicationHidden:
        return QStringLiteral("AppLifecycleState.hidden");
    case Qt::ApplicationSuspended:
        break;
    }
    return QStringLiteral("AppLifecycleState.paused");
}

AppStartup::AppStartup(Options options, QObject* parent)
    : QObject(parent)
    , m_options(options)
    , m_windowManager(std::make_unique<WindowManager>())
{
}

AppStartup::AppStartup(QObject* parent)
    : AppStartup(Options{}, parent)
{
}

AppStartup::~AppStartup()
{
    delete m_app.data();
}

int AppStartup::deferredStartRuns()
{
    return g_deferredRuns;
}

QCoro::Task<void> AppStartup::run()
{
    QPointer self(this);
    consolePrint(lcMain(), QStringLiteral("[MAIN] 🚀 App starting..."));

    // Before anything can send a request or end a session: the client's session behaviour and
    // what a sign-out clears above the services.
    installSessionHooks();
    installSessionStateHooks();

    co_await EnvConfig::init();

    try {
        m_windowManager->ensureInitialized();
    } catch (const std::exception& e) {
        const QString line = QStringLiteral("[MAIN] Window manager initialization failed: ") +
                             QString::fromUtf8(e.what());
        consolePrint(lcMain(), line);
        FileLogger::log(line);
    }

    try {
        m_windowManager->waitUntilReadyToShow(
            {}, [wm = QPointer<WindowManager>(m_windowManager.get())] {
                if (wm) {
                    wm->show();
                    wm->focus();
                }
            });
    } catch (const std::exception& e) {
        const QString line = QStringLiteral("[MAIN] Window ready callback registration failed: ") +
                             QString::fromUtf8(e.what());
        consolePrint(lcMain(), line);
        FileLogger::log(line);
    }
    m_windowManager->startShowFallback(m_options.showFallback);

    ConsoleLogService::instance().initialize();
    consolePrint(lcMain(), QStringLiteral("[MAIN] Widgets binding initialized"));

    installErrorHandlers();
    // The screen-awareness plug-in of this desktop; it observes only once capture is turned on.
    X11DesktopContextPlugin::install();

    co_await AppVersion::initialize();

    // The update checks start here but send nothing before the window's first frame: their
    // requests would load the TLS library, read its configuration and the system's
    // certificates and resolve the host on the way to a sign-in page that needs none of it.
    const auto startUpdateChecks = [this] {
        m_updateChecksStarted = true;
        AsyncErrors::detach(UpdateService::instance().checkForUpdate());
        AsyncErrors::detach(VideoToolsManager::checkForUpdate());
    };
    if (QWidget* window = m_windowManager->window()) {
        runAfterFirstFrame(window, startUpdateChecks);
    } else {
        startUpdateChecks();
    }

    // From here to the session the secure store is read; past the bound the window shows.
    m_sessionWait = new QTimer(this);
    m_sessionWait->setSingleShot(true);
    connect(m_sessionWait, &QTimer::timeout, this, [this] { showSessionWait(); });
    m_sessionWait->start(m_options.sessionWait);

    co_await coldStartProbe();
    if (!self) {
        co_return;
    }

    consolePrint(lcMain(),
                 QStringLiteral("[MAIN] ⏭️ Firebase skipped (not supported on this platform)"));
    FileLogger::log(QStringLiteral("[MAIN] Firebase skipped (not supported on this platform)"));

    consolePrint(lcMain(), QStringLiteral("[MAIN] About to initialize DioClient..."));
    auto clientStep =
        startStep([] { return DioClient::init(); },
                  QStringLiteral("[MAIN] ✅ DioClient initialization completed successfully"),
                  QStringLiteral("[MAIN] ❌ DioClient initialization failed: "));
    co_await std::move(clientStep);

    consolePrint(
        lcMain(),
        QStringLiteral("[MAIN] About to initialize NotificationService (critical only)..."));
    co_await ServiceLocator::instance().notificationService().initCritical();
    consolePrint(lcMain(),
                 QStringLiteral("[MAIN] ✅ NotificationService critical initialization complete"));

    consolePrint(lcMain(), QStringLiteral("[MAIN] About to initialize AuthService..."));
    auto& auth = ServiceLocator::instance().authService();
    co_await auth.initialize();
    if (!self) {
        co_return;
    }

    m_sessionWait->stop();
    const bool signedIn = auth.hasCurrentUser();
    authState().setAuthenticated(signedIn);
    consolePrint(lcMain(), QStringLiteral("[MAIN] ✅ AuthService initialized, authenticated: ") +
                               boolText(signedIn));
    consolePrint(
        lcMain(),
        QStringLiteral("[MAIN] AppModules and FileLogger will initialize after first frame"));

    FileLogger::log(QStringLiteral("[APP_START] Application started - logging system initialized"));

    consolePrint(lcMain(), QStringLiteral("[MAIN] 🎉 Running app..."));
    m_app = new MyApp([] { AsyncErrors::detach(runDeferredStart()); });
    RootUiBridge::install(m_app);
    // The page picker after a connection: the onboarding OAuth card and the connect flows reach
    // it through maybePresentOAuthAssetPickerForResult.
    installOAuthAssetPickerPresenter();
    if (auto* window = m_windowManager->window()) {
        // Replaces (and deletes) the loading state, if it was shown.
        window->setContent(m_app);
    }
    m_sessionWaitView.clear();
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { onLifecycleChanged(state); });
    if (m_options.windowReportsReady) {
        m_windowManager->markReadyToShow();
    }
    consolePrint(lcMain(), QStringLiteral("[MAIN] 🎉 App is now running!"));
    Q_EMIT interfaceStarted();
}

bool AppStartup::showsSessionWait() const
{
    return !m_sessionWaitView.isNull();
}

void AppStartup::showSessionWait()
{
    auto* window = m_windowManager->window();
    if (m_app || !window) {
        return;
    }
    const QString line = QStringLiteral("[MAIN] The secure store has not answered within ") +
                         QString::number(m_options.sessionWait.count()) +
                         QStringLiteral(" ms: showing the window while the session is read");
    consolePrint(lcMain(), line);
    FileLogger::log(line);
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("sessionWait"));
    auto* layout = new QVBoxLayout(view);
    layout->addStretch();
    layout->addWidget(new IndeterminateSpinner(32, 3, view), 0, Qt::AlignCenter);
    layout->addStretch();
    m_sessionWaitView = view;
    window->setContent(view);
    if (m_options.windowReportsReady) {
        m_windowManager->markReadyToShow();
    }
}

void AppStartup::installErrorHandlers()
{
    ErrorHandlers::install();
}

QCoro::Task<void> AppStartup::runDeferredStart()
{
    ++g_deferredRuns;
    consolePrint(lcMain(), QStringLiteral("[MAIN] 🔄 Starting deferred initialization..."));

    auto& locator = ServiceLocator::instance();
    auto notificationStep =
        startStep([&locator] { return locator.notificationService().init(); },
                  QStringLiteral("[MAIN] ✅ NotificationService fully initialized (deferred)"),
                  QStringLiteral("[MAIN] ❌ NotificationService full initialization failed: "));
    co_await std::move(notificationStep);
    auto connectivityStep =
        startStep([&locator] { return locator.connectivityService().init(); },
                  QStringLiteral("[MAIN] ✅ ConnectivityService initialized (deferred)"),
                  QStringLiteral("[MAIN] ❌ ConnectivityService initialization failed: "));
    co_await std::move(connectivityStep);

    AsyncErrors::detach(DiagnosticsReporter::flushQueued());

    auto modulesStep = settle([] { return AppModules::initialize(); });
    if (const std::exception_ptr failure = (co_await std::move(modulesStep)).failure) {
        const QString error = AsyncErrors::describe(failure);
        consolePrint(lcMain(),
                     QStringLiteral("[MAIN] ❌ AppModules initialization failed: ") + error);
        FileLogger::log(QStringLiteral("[MAIN] AppModules initialization failed: ") + error);
    } else {
        consolePrint(lcMain(), QStringLiteral("[MAIN] ✅ AppModules initialized (deferred)"));
    }

    consolePrint(lcMain(), QStringLiteral("[MAIN] ✅ Deferred initialization complete"));

    // The start has run. Once it has settled (the first update checks have their answers by
    // then), the pages of the program's own code and constants that it read are given back.
    QTimer::singleShot(kStartSettle, qApp, [] {
        const std::size_t span = StartPages::releaseOwnCode();
        consolePrint(lcMain(),
                     QStringLiteral("[MAIN] Start-up pages given back, of %1 KiB of code and "
                                    "constants")
                         .arg(qulonglong(span / 1024)));
    });
}

void AppStartup::onLifecycleChanged(Qt::ApplicationState state)
{
    FileLogger::log(QStringLiteral("[LIFECYCLE] state=") + lifecycleStateText(state));
    if (state != Qt::ApplicationActive) {
        return;
    }
    AsyncErrors::detach(probeSecureStoreOnResume());
    // A window activated before its first frame (a slow start) is no return to the foreground:
    // the start's own check follows that frame.
    if (m_updateChecksStarted) {
        AsyncErrors::detach(UpdateService::instance().checkForUpdate());
    }
}

QCoro::Task<void> AppStartup::probeSecureStoreOnResume()
{
    const RestCall::FailureLine failed{nullptr,
                                       QStringLiteral("[LIFECYCLE_PROBE] resume KEYCHAIN_ERROR: ")};
    return RestCall::orNothing(RestCall::guarded(failed.inFile(), []() -> QCoro::Task<void> {
        auto& store = SecureStore::instance();
        const auto access = co_await store.read(SessionKeys::accessToken);
        const auto refresh = co_await store.read(SessionKeys::refreshToken);
        const auto presence = [](const std::optional<QString>& v) {
            return v ? QStringLiteral("present") : QStringLiteral("NULL");
        };
        FileLogger::log(QStringLiteral("[LIFECYCLE_PROBE] resume: access_token=") +
                        presence(access) + QStringLiteral(" refresh_token=") + presence(refresh));
    }));
}
