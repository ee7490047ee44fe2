#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>

class MainWindow;

// The desktop window: created hidden at start, shown and focused once its first page is ready,
// or by a fallback timer when the ready call never comes.
class WindowManager final : public QObject {
    Q_OBJECT
public:
    explicit WindowManager(QObject* parent = nullptr);
    ~WindowManager() override;

    struct WindowOptions {
        bool hideTitleBar = true;
        bool windowButtonsVisible = true;
    };

    // Creates the window (hidden). Throws std::runtime_error when no window can be made.
    void ensureInitialized();
    [[nodiscard]] MainWindow* window() const;

    // Registers the callback run when the window is ready to show. Before calling back the
    // window leaves full-screen, maximised and minimised states.
    void waitUntilReadyToShow(const WindowOptions& options, std::function<void()> callback);
    // Called by the root once its first page is built.
    void markReadyToShow();

    void show();
    void focus();
    [[nodiscard]] bool isVisible() const;

    // Shows and focuses the window after `delay` when it is still hidden then.
    void startShowFallback(std::chrono::milliseconds delay);
    static constexpr std::chrono::milliseconds kShowFallback{5000};

private:
    QPointer<MainWindow> m_window;
    std::function<void()> m_readyCallback;
    bool m_ready = false;
};
