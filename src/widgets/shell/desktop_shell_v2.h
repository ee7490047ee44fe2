#pragma once

#include <QPointer>
#include <QWidget>

class FloatingComposerHost;
class QVBoxLayout;

// The shell's frame: the shell navigator's page above the floating composer.
class DesktopShellV2 final : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of both.
    DesktopShellV2(QWidget* page, FloatingComposerHost* composer, QWidget* parent = nullptr);

    // Replaces the composer (the old one is deleted); takes ownership.
    void setComposer(FloatingComposerHost* composer);

    [[nodiscard]] QWidget* page() const { return m_page; }
    [[nodiscard]] FloatingComposerHost* composer() const { return m_composer; }

private:
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_page;
    QPointer<FloatingComposerHost> m_composer;
};
