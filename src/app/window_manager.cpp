#include "app/window_manager.h"

#include "app/main_window.h"

#include <QTimer>

#include <stdexcept>

WindowManager::WindowManager(QObject* parent)
    : QObject(parent)
{
}

MainWindow* WindowManager::window() const
{
    return m_window;
}

WindowManager::~WindowManager()
{
    delete m_window.data();
}

void WindowManager::ensureInitialized()
{
    if (m_window) {
        return;
    }
    m_window = new MainWindow;
    if (!m_window) {
        throw std::runtime_error("no window could be created");
    }
}

void WindowManager::waitUntilReadyToShow(const WindowOptions& options,
                                         std::function<void()> callback)
{
    ensureInitialized();
    if (options.hideTitleBar) {
        m_window->setWindowFlag(Qt::FramelessWindowHint, true);
    }
    m_readyCallback = std::move(callback);
    if (m_ready) {
        markReadyToShow();
    }
}

void WindowManager::markReadyToShow()
{
    m_ready = true;
    if (!m_window || !m_readyCallback) {
        return;
    }
    auto callback = std::move(m_readyCallback);
    m_readyCallback = nullptr;
    m_window->setWindowState(m_window->windowState() &
                             ~(Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized));
    callback();
}

void WindowManager::show()
{
    if (m_window) {
        m_window->show();
    }
}

void WindowManager::focus()
{
    if (m_window) {
        m_window->raise();
        m_window->activateWindow();
    }
}

bool WindowManager::isVisible() const
{
    return m_window && m_window->isVisible();
}

void WindowManager::startShowFallback(std::chrono::milliseconds delay)
{
    QTimer::singleShot(delay, this, [this] {
        try {
            if (!isVisible()) {
                show();
                focus();
            }
        } catch (...) {
            // The fallback is best effort.
        }
    });
}
