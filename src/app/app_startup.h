#pragma once

#include <QObject>
#include <QPointer>

#include <qcorotask.h>

#include <chrono>
#include <memory>

#include "app/my_app.h"
class QTimer;
class QWidget;
class WindowManager;

// The start of the program, in its fixed order: environment, window, console mirror, error
// handlers, version, secure-store probe, HTTP client, notifications, session, then the
// interface. After the first frame the deferred start runs once per process.
//
// The secure-store reads (the probe and the session's) never hold the first frame back for
// more than `sessionWait`: when the steps from the probe to the session have not ended by then,
// the window shows a loading state (a spinner, nothing to act on) and the steps go on in their
// order; the interface replaces the loading state when the session is known, as it would have
// been shown without the wait. Nothing is decided on a guess: no sign-in page is offered while a
// stored session may still be restored.
class AppStartup final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSessionWait{1000};

    struct Options {
        // When false the window never reports ready (the fallback must show it).
        bool windowReportsReady = true;
        std::chrono::milliseconds showFallback = std::chrono::milliseconds(5000);
        // How long the first frame waits for the secure store and the session.
        std::chrono::milliseconds sessionWait = kSessionWait;
    };

    explicit AppStartup(Options options, QObject* parent = nullptr);
    explicit AppStartup(QObject* parent = nullptr);
    ~AppStartup() override;

    // Runs the start; completes once the interface runs. Never throws.
    QCoro::Task<void> run();

    [[nodiscard]] MyApp* app() const { return m_app; }
    [[nodiscard]] WindowManager* windowManager() const { return m_windowManager.get(); }
    // True while the window shows the loading state of a session that is still being read.
    [[nodiscard]] bool showsSessionWait() const;

    // The deferred start; each step is guarded, so one failure does not stop the next.
    static QCoro::Task<void> runDeferredStart();

    // Tests only: how often the deferred start ran in this process.
    [[nodiscard]] static int deferredStartRuns();

Q_SIGNALS:
    void interfaceStarted();
    void deferredStartFinished();

private:
    void installErrorHandlers();
    void onLifecycleChanged(Qt::ApplicationState state);
    void showSessionWait();
    static QCoro::Task<void> probeSecureStoreOnResume();

    Options m_options;
    std::unique_ptr<WindowManager> m_windowManager;
    QPointer<MyApp> m_app;
    QPointer<QWidget> m_sessionWaitView;
    QTimer* m_sessionWait = nullptr;
    // The start's update checks have begun (after the first frame): a return to the foreground
    // before then leaves the network to them.
    bool m_updateChecksStarted = false;
};

// The lifecycle state's text form, e.g. "AppLifecycleState.resumed".
[[nodiscard]] QString lifecycleStateText(Qt::ApplicationState state);
