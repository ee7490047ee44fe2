#pragma once

#include <QObject>
#include <QPointer>

#include <qcorotask.h>

#include <chrono>
#include <memory>

#include "app/my_app.h"
class WindowManager;

// The start of the program, in its fixed order: environment, window, console mirror, error
// handlers, version, secure-store probe, HTTP client, notifications, session, then the
// interface. After the first frame the deferred start runs once per process.
class AppStartup final : public QObject {
    Q_OBJECT
public:
    struct Options {
        // When false the window never reports ready (the fallback must show it).
        bool windowReportsReady = true;
        std::chrono::milliseconds showFallback = std::chrono::milliseconds(5000);
    };

    explicit AppStartup(Options options, QObject* parent = nullptr);
    explicit AppStartup(QObject* parent = nullptr);
    ~AppStartup() override;

    // Runs the start; completes once the interface runs. Never throws.
    QCoro::Task<void> run();

    [[nodiscard]] MyApp* app() const { return m_app; }
    [[nodiscard]] WindowManager* windowManager() const { return m_windowManager.get(); }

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
    static QCoro::Task<void> probeSecureStoreOnResume();

    Options m_options;
    std::unique_ptr<WindowManager> m_windowManager;
    QPointer<MyApp> m_app;
};

// The lifecycle state's text form, e.g. "AppLifecycleState.resumed".
[[nodiscard]] QString lifecycleStateText(Qt::ApplicationState state);
