#include "support/test_child_run.h"
#include "support/test_registry.h"

#include "app/app_router.h"
#include "app/app_startup.h"
#include "app/error_handlers.h"
#include "app/my_app.h"
#include "app/main_window.h"
#include "app/window_manager.h"
#include "services/platform/update_service.h"
#include "services/stores/file_logger.h"
#include "services/stores/hive_bootstrap.h"
#include "services/stores/memory_secure_store.h"
#include "services/stores/preferences_store.h"
#include "state/app_restart.h"
#include "state/auth_state.h"
#include "state/root_state_holders.h"
#include "state/theme_provider.h"
#include "utils/async_errors.h"
#include "utils/text_scale.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <qcorotimer.h>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using namespace std::chrono_literals;

namespace {
QStringList g_console;
QtMessageHandler g_previous = nullptr;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    g_console.append(message);
    if (g_previous) {
        g_previous(type, context, message);
    }
}

QStringList logFileMessages()
{
    QFile file(FileLogger::getLogFilePath());
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList out;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const auto end = line.indexOf(QStringLiteral("] "));
        out.append(line.startsWith(QLatin1Char('[')) && end > 0 ? line.mid(end + 2) : line);
    }
    return out;
}

// True when `expected` appear in `lines` in this order (other lines may come between).
bool inOrder(const QStringList& lines, const QStringList& expected, QString* missing)
{
    qsizetype at = 0;
    for (const QString& want : expected) {
        at = lines.indexOf(want, at);
        if (at < 0) {
            *missing = want;
            return false;
        }
        ++at;
    }
    return true;
}

// Notes how many console lines had been written, and how many update checks started, when the
// first widget of the main window was painted.
class FirstPaintMark final : public QObject {
public:
    explicit FirstPaintMark(const WindowManager* windows)
        : m_windows(windows)
    {
        qApp->installEventFilter(this);
    }
    ~FirstPaintMark() override { qApp->removeEventFilter(this); }

    // The number of console lines before the first paint, or -1 before it.
    [[nodiscard]] qsizetype linesBefore() const { return m_linesBefore; }
    [[nodiscard]] int updateChecksBefore() const { return m_updateChecksBefore; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_linesBefore < 0 && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == m_windows->window()) {
            m_linesBefore = g_console.size();
            m_updateChecksBefore = UpdateService::instance().checksRun();
        }
        return false;
    }

private:
    const WindowManager* m_windows;
    qsizetype m_linesBefore = -1;
    int m_updateChecksBefore = -1;
};

// Reports the application active as the first window is shown, before it paints: what a window
// manager does when a start is slow.
class ActivateOnShow final : public QObject {
public:
    explicit ActivateOnShow(bool enabled)
    {
        if (enabled) {
            qApp->installEventFilter(this);
        }
    }
    ~ActivateOnShow() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            qApp->removeEventFilter(this);
            Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        }
        return false;
    }
};

QCoro::Task<void> failLater()
{
    co_await QCoro::sleepFor(1ms);
    throw std::runtime_error("boom");
}
} // namespace

class TestAppStartup final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_docs = std::make_unique<QTemporaryDir>();
        HiveBootstrap::setDocumentsFolderForTesting(m_docs->path());
        PreferencesStore::instance().reloadFrom(m_docs->filePath(QStringLiteral("prefs.json")));
        auto store = std::make_unique<MemorySecureStore>();
        m_store = store.get();
        SecureStore::setInstance(std::move(store));
        MyApp::resetDeferredStartForTesting();
        authState().setAuthenticated(false);
        g_console.clear();
        g_previous = qInstallMessageHandler(capture);
    }

    void cleanup()
    {
        qInstallMessageHandler(g_previous);
        HiveBootstrap::setDocumentsFolderForTesting({});
        m_docs.reset();
    }

    void startRunsInTheDocumentedOrder()
    {
        AppStartup startup;
        const int deferredBefore = AppStartup::deferredStartRuns();
        QSignalSpy started(&startup, &AppStartup::interfaceStarted);
        AsyncErrors::detach(startup.run());
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(
            g_console.contains(QStringLiteral("[MAIN] ✅ Deferred initialization complete")), 5000);

        QString missing;
        const QStringList expectedConsole = {
            QStringLiteral("[MAIN] 🚀 App starting..."),
            QStringLiteral("[MAIN] About to initialize DioClient..."),
            QStringLiteral("[MAIN] ✅ DioClient initialization completed successfully"),
            QStringLiteral("[MAIN] About to initialize NotificationService (critical only)..."),
            QStringLiteral("[MAIN] ✅ NotificationService critical initialization complete"),
            QStringLiteral("[MAIN] About to initialize AuthService..."),
            QStringLiteral("[MAIN] ✅ AuthService initialized, authenticated: false"),
            QStringLiteral("[MAIN] AppModules and FileLogger will initialize after first frame"),
            QStringLiteral("[MAIN] 🎉 Running app..."),
            QStringLiteral("[MAIN] 🎉 App is now running!"),
            QStringLiteral("[MAIN] 🔄 Starting deferred initialization..."),
            QStringLiteral("[MAIN] ✅ NotificationService fully initialized (deferred)"),
            QStringLiteral("[MAIN] ✅ ConnectivityService initialized (deferred)"),
            QStringLiteral("[MAIN] ✅ AppModules initialized (deferred)"),
            QStringLiteral("[MAIN] ✅ Deferred initialization complete"),
        };
        QVERIFY2(inOrder(g_console, expectedConsole, &missing), qPrintable(missing));

        const QStringList expectedFile = {
            QStringLiteral("[COLD_START] Keychain probe: access=false refresh=false expiry=null"),
            QStringLiteral("[MAIN] Firebase skipped (not supported on this platform)"),
            QStringLiteral("[APP_START] Application started - logging system initialized"),
        };
        QVERIFY2(inOrder(logFileMessages(), expectedFile, &missing), qPrintable(missing));

        QVERIFY(startup.windowManager()->isVisible());
        QCOMPARE(startup.app()->router().location(), QStringLiteral("/login"));
        QCOMPARE(AppStartup::deferredStartRuns(), deferredBefore + 1);
    }

    void coldStartProbeLogsPresenceOnly()
    {
        auto write = [this]() -> QCoro::Task<void> {
            co_await m_store->write(QStringLiteral("access_token"),
                                    QStringLiteral("secret-access"));
            co_await m_store->write(QStringLiteral("token_expires_at"),
                                    QStringLiteral("1700000000000"));
        };
        write();
        AppStartup startup;
        QSignalSpy started(&startup, &AppStartup::interfaceStarted);
        AsyncErrors::detach(startup.run());
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 5000);
        const QStringList lines = logFileMessages();
        QVERIFY(lines.contains(QStringLiteral(
            "[COLD_START] Keychain probe: access=true refresh=false expiry=1700000000000")));
        QVERIFY(!lines.join(QLatin1Char('\n')).contains(QStringLiteral("secret-access")));
    }

    void failingProbeIsLoggedAndStartGoesOn()
    {
        m_store->setFailing(true);
        AppStartup startup;
        QSignalSpy started(&startup, &AppStartup::interfaceStarted);
        AsyncErrors::detach(startup.run());
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 5000);
        const QStringList lines = logFileMessages();
        QVERIFY(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
            return l.startsWith(QStringLiteral("[COLD_START] Keychain probe FAILED: "));
        }));
    }

    void windowThatNeverReportsReadyIsShownByTheFallback()
    {
        QCOMPARE(WindowManager::kShowFallback, 5000ms);
        AppStartup::Options options;
        options.windowReportsReady = false;
        options.showFallback = 150ms;
        AppStartup startup(options);
        QSignalSpy started(&startup, &AppStartup::interfaceStarted);
        AsyncErrors::detach(startup.run());
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 5000);
        QVERIFY(!startup.windowManager()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(startup.windowManager()->isVisible(), 3000);
    }

    // The deferred start follows the first frame, however late the window is shown; a window
    // that is not shown in time does not hold it back for good.
    void deferredStartFollowsTheFirstFrame()
    {
        AppStartup::Options options;
        options.windowReportsReady = false;
        options.showFallback = 300ms;
        AppStartup startup(options);
        const FirstPaintMark paint(startup.windowManager());
        const int before = AppStartup::deferredStartRuns();
        AsyncErrors::detach(startup.run());
        QTRY_COMPARE_WITH_TIMEOUT(AppStartup::deferredStartRuns(), before + 1, 5000);
        QVERIFY(paint.linesBefore() >= 0);
        const qsizetype deferred =
            g_console.indexOf(QStringLiteral("[MAIN] 🔄 Starting deferred initialization..."));
        QVERIFY(deferred >= paint.linesBefore());
    }

    // The start's update check waits for the first frame, and runs all the same when the window
    // is never shown.
    void updateCheckFollowsTheFirstFrame_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("activatedFirst");
        QTest::newRow("window shown") << true << false;
        QTest::newRow("window never shown") << false << false;
        // A slow start: the window manager activates the window before it has painted.
        QTest::newRow("window activated before its first frame") << true << true;
    }

    void updateCheckFollowsTheFirstFrame()
    {
        QFETCH(bool, shown);
        QFETCH(bool, activatedFirst);
        AppStartup::Options options;
        if (!shown) {
            options.windowReportsReady = false;
            options.showFallback = 60s;
        }
        AppStartup startup(options);
        const FirstPaintMark paint(startup.windowManager());
        const int before = UpdateService::instance().checksRun();
        ActivateOnShow activate(activatedFirst);
        AsyncErrors::detach(startup.run());
        QTRY_VERIFY_WITH_TIMEOUT(UpdateService::instance().checksRun() > before, 5000);
        if (shown) {
            QVERIFY(paint.linesBefore() >= 0);
            QCOMPARE(paint.updateChecksBefore(), before);
        } else {
            QVERIFY(!startup.windowManager()->isVisible());
            QCOMPARE(UpdateService::instance().checksRun(), before + 1);
        }
    }

    void deferredStartRunsWhenTheWindowIsNeverShown()
    {
        AppStartup::Options options;
        options.windowReportsReady = false;
        options.showFallback = 60s;
        AppStartup startup(options);
        const int before = AppStartup::deferredStartRuns();
        AsyncErrors::detach(startup.run());
        QTRY_COMPARE_WITH_TIMEOUT(AppStartup::deferredStartRuns(), before + 1, 5000);
        QVERIFY(!startup.windowManager()->isVisible());
    }

    void rebuildsDoNotRerunTheDeferredStart()
    {
        AppStartup startup;
        QSignalSpy started(&startup, &AppStartup::interfaceStarted);
        const int before = AppStartup::deferredStartRuns();
        AsyncErrors::detach(startup.run());
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(AppStartup::deferredStartRuns(), before + 1, 5000);

        MyApp* app = startup.app();
        RootStateHolders* holdersBefore = &app->holders();
        const int buildsBefore = app->buildCount();
        app->holders().theme().setThemeMode(ThemeMode::dark);
        startup.windowManager()->window()->resize(900, 700);
        AppRestart::notifier().setValue(AppRestart::notifier().value() + 1);
        QVERIFY(app->buildCount() >= buildsBefore + 2);
        QVERIFY(&app->holders() != holdersBefore);
        QCOMPARE(app->holders().createdCount() >= 3, true);
        // A second run would be queued for the first frame of the rebuilt page: once it has
        // painted and what that queued has run, it would have run.
        const FirstPaintMark painted(startup.windowManager());
        app->update();
        QTRY_VERIFY(painted.linesBefore() >= 0);
        QCoreApplication::processEvents();
        QCOMPARE(AppStartup::deferredStartRuns(), before + 1);
    }

    void returnToForegroundProbesAndChecksForUpdates()
    {
        AppStartup startup;
        QSignalSpy started(&startup, &AppStartup::interfaceStarted);
        const int atStart = UpdateService::instance().checksRun();
        AsyncErrors::detach(startup.run());
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 5000);
        // Once the start's own check has gone, after the first frame.
        QTRY_VERIFY_WITH_TIMEOUT(UpdateService::instance().checksRun() > atStart, 5000);
        const int checks = UpdateService::instance().checksRun();

        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
        QCOMPARE(UpdateService::instance().checksRun(), checks);
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        QTRY_VERIFY_WITH_TIMEOUT(
            logFileMessages().contains(
                QStringLiteral("[LIFECYCLE_PROBE] resume: access_token=NULL refresh_token=NULL")),
            3000);
        QCOMPARE(UpdateService::instance().checksRun(), checks + 1);
        const QStringList lines = logFileMessages();
        QString missing;
        QVERIFY2(inOrder(lines,
                         {QStringLiteral("[LIFECYCLE] state=AppLifecycleState.inactive"),
                          QStringLiteral("[LIFECYCLE] state=AppLifecycleState.resumed")},
                         &missing),
                 qPrintable(missing));
    }

    void uncaughtAsyncErrorIsLoggedAndHandled()
    {
        ErrorHandlers::install();
        AsyncErrors::detach(failLater());
        QTRY_VERIFY_WITH_TIMEOUT(g_console.contains(QStringLiteral("[ASYNC_ERROR] boom")), 2000);
        QVERIFY(g_console.contains(QStringLiteral("[ASYNC_ERROR] stack:\n<no stack>")));
        QVERIFY(logFileMessages().contains(QStringLiteral("[ASYNC_ERROR] boom")));
    }

    void uiErrorWritesFourConsoleLinesAndOneFileEntry()
    {
        QStringList stack;
        for (int i = 1; i <= 20; ++i) {
            stack.append(QStringLiteral("#%1 frame").arg(i));
        }
        ErrorHandlers::reportUiError(QStringLiteral("bad state"), QStringLiteral("widgets"),
                                     QStringLiteral("painting"), stack.join(QLatin1Char('\n')));
        const QString twelve = stack.mid(0, 12).join(QLatin1Char('\n'));
        QVERIFY(g_console.contains(QStringLiteral("[UI_ERROR] bad state")));
        QVERIFY(g_console.contains(QStringLiteral("[UI_ERROR] library=widgets")));
        QVERIFY(g_console.contains(QStringLiteral("[UI_ERROR] context=painting")));
        QVERIFY(g_console.contains(QStringLiteral("[UI_ERROR] stack:\n") + twelve));
        QFile file(FileLogger::getLogFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains(
            QStringLiteral("] [UI_ERROR] bad state | library=widgets | context=painting\n") +
            twelve + QLatin1Char('\n')));
        QVERIFY(!text.contains(QStringLiteral("#13 frame")));
    }

    void setAuthenticatedNotifiesOnlyOnChange()
    {
        QSignalSpy changed(&authState(), &AuthState::changed);
        authState().setAuthenticated(false);
        QCOMPARE(changed.count(), 0);
        authState().setAuthenticated(true);
        authState().setAuthenticated(true);
        QCOMPARE(changed.count(), 1);
        authState().setAuthenticated(false);
    }

    void textScaleIsClamped_data()
    {
        QTest::addColumn<double>("system");
        QTest::addColumn<double>("applied");
        QTest::newRow("small system scale raised") << 0.75 << 0.9;
        QTest::newRow("in range kept") << 1.0 << 1.0;
        QTest::newRow("upper bound kept") << 1.05 << 1.05;
        QTest::newRow("large system scale lowered") << 1.5 << 1.05;
    }

    void textScaleIsClamped()
    {
        QFETCH(double, system);
        QFETCH(double, applied);
        QCOMPARE(TextScale::clamp(system), applied);
        QCOMPARE(system * TextScale::correction(system), applied);
    }

    // A program that started (services, the dashboard's cache box among them) and quits ends
    // cleanly: the services end with the application object, before the static data they use.
    void quitAfterAStartEndsCleanly()
    {
        if (qEnvironmentVariableIsSet("KELD_QUIT_CHILD")) {
            QSKIP("the run that is checked from outside");
        }
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KELD_QUIT_CHILD"), QStringLiteral("1"));
        startTestInChild(child, QStringLiteral("TestAppStartup"),
                         QStringLiteral("startRunsInTheDocumentedOrder"), environment);
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit, output.right(2000).constData());
        QCOMPARE(child.exitCode(), 0);
    }

private:
    std::unique_ptr<QTemporaryDir> m_docs;
    MemorySecureStore* m_store = nullptr;
};

KELD_TEST(TestAppStartup);
#include "tst_app_startup.moc"
