#pragma once

#include <QWidget>

class OverlayHost;

// The one top-level window. The platform title bar is hidden; the caption overlay draws the
// window buttons in the overlay host's caption layer. All overlays of the window (sheets,
// dialogs, popups, toasts) are drawn by its one OverlayHost, above the content.
class MainWindow final : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // Replaces the content (the page layer of the overlay host); the window takes ownership.
    void setContent(QWidget* content);
    [[nodiscard]] QWidget* content() const { return m_content; }
    [[nodiscard]] OverlayHost& overlayHost() const { return *m_host; }

private:
    OverlayHost* m_host = nullptr;
    QWidget* m_content = nullptr;
};
