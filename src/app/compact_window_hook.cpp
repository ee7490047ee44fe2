#include "app/compact_window_hook.h"

#include <QScreen>

#include <stdexcept>

CompactWindowHook::CompactWindowHook(QWidget* anchor)
    : m_anchor(anchor)
{
}

void CompactWindowHook::install(QWidget* anchor, LocationRouter* router)
{
    CompactModeController& controller = CompactModeController::instance();
    controller.setWindow(std::make_unique<CompactWindowHook>(anchor));
    controller.setRouter(router);
}

QWidget& CompactWindowHook::window() const
{
    if (!m_anchor) {
        throw std::runtime_error("the window is gone");
    }
    return *m_anchor->window();
}

QRect CompactWindowHook::normalBounds() const
{
    QWidget& w = window();
    return w.isMaximized() || w.isFullScreen() ? w.normalGeometry() : w.geometry();
}

bool CompactWindowHook::isMaximized() const
{
    return window().isMaximized();
}

QRect CompactWindowHook::availableArea() const
{
    QWidget& w = window();
    const QScreen* screen = w.screen();
    if (!screen) {
        throw std::runtime_error("the window is on no screen");
    }
    return screen->availableGeometry();
}

void CompactWindowHook::setAlwaysOnTop(bool on)
{
    QWidget& w = window();
    if (w.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) {
        return;
    }
    const bool shown = w.isVisible();
    w.setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown) {
        w.show();
    }
}

void CompactWindowHook::setMinimumSize(QSize size)
{
    window().setMinimumSize(size);
}

void CompactWindowHook::setBounds(const QRect& bounds)
{
    QWidget& w = window();
    if (w.isMaximized() || w.isFullScreen()) {
        w.showNormal();
    }
    w.setGeometry(bounds);
}

void CompactWindowHook::maximize()
{
    window().showMaximized();
}
