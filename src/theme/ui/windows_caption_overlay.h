#pragma once

#include "theme/ui/overlay_host.h"

#include <QPointer>
#include <QWidget>

class QToolButton;

// The outermost wrapper of every page: the platform title bar is hidden, so this draws the
// window's caption buttons over the top-right corner and lets the top strip drag the window.
// A minimal form until the desktop shell lands.
class WindowsCaptionOverlay final : public QWidget {
    Q_OBJECT
public:
    explicit WindowsCaptionOverlay(QWidget* child, QWidget* parent = nullptr);
    ~WindowsCaptionOverlay() override;

    static constexpr int kCaptionHeight = 32;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggleMaximized();
    void placeButtons();
    void updateMaximizeButton();

    QWidget* m_child = nullptr;
    QWidget* m_buttons = nullptr;
    QToolButton* m_minimize = nullptr;
    QToolButton* m_maximize = nullptr;
    QToolButton* m_close = nullptr;
    QPointer<OverlayHost> m_host;
    QPointer<OverlayHost::Entry> m_captionEntry;
};
