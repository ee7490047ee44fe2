#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Calls `onResize` whenever the window that shows `host` is resized, and when `host` is shown
// or moved under another window, so a control laid out by the window's width (the expanded
// layout from 840) can follow it. Owned by the host; stops with it.
class WindowResizeWatch final : public QObject {
    Q_OBJECT
public:
    WindowResizeWatch(QWidget* host, std::function<void()> onResize);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rewatch();

    QWidget* m_host;
    QPointer<QWidget> m_window;
    std::function<void()> m_onResize;
};
