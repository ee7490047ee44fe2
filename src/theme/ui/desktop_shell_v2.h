#pragma once

#include "state/shell_mode.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AnimatedWidthBox;
class ArtifactPanelSessionGuard;
class ArtifactPanelSlot;
class DebugConsole;
class DesktopMainPaneTopBar;
class FloatingComposerHost;
class LeftRail;
class LocationRouter;
class RootStateHolders;
class ShellMainPane;
class QHBoxLayout;
class QVBoxLayout;

// The frame around every page of the shell route. Which frame it draws follows the window
// width and the route:
// - narrow (window under 840): the page with the floating composer and the screen-awareness
//   pill, whatever the route;
// - bare ("/switching", any path beginning with "/onboarding"): the page alone;
// - expanded: the top bar across the window; below it the 72-pixel rail and, to its right, the
//   working row (the area's 280-pixel middle column, which slides shut when
//   middleColumnCollapsed is set; the zoomed main pane; the artifact panel slot) above the docked
//   console. Only this frame binds the shell's shortcuts and runs the artifact panel's session
//   guard; it takes the focus when it appears, so the shortcuts work before anything is clicked.
// Shortcuts (only key presses no focused control handled): Ctrl+` toggles the console, Ctrl+,
// goes to "/settings/accounts", Ctrl+. toggles the artifact panel, Ctrl+Shift+D cycles the
// theme, Ctrl+Shift+R is swallowed.
class DesktopShellV2 final : public QWidget {
    Q_OBJECT
public:
    enum class Frame { narrow, bare, expanded };

    static constexpr double kMiddleColumnWidth = 280.0;

    // Takes ownership of both. The composer is the app's floating composer; the frame only
    // mounts it along the bottom of the main pane.
    DesktopShellV2(QWidget* page, QWidget* composer, QWidget* parent = nullptr);
    ~DesktopShellV2() override;

    // Replaces the composer (the old one is deleted); takes ownership.
    void setComposer(QWidget* composer);
    // Puts the frame `wrap` builds around the main pane in the pane's place in the working row
    // (the app's drop region: the frame knows nothing of it). `wrap` takes the pane into the
    // widget it returns; the frame owns that widget from then on. Once per frame.
    void wrapMainPane(const std::function<QWidget*(ShellMainPane* pane)>& wrap);
    // What wrapMainPane put around the pane; null before.
    [[nodiscard]] QWidget* mainPaneWrapper() const { return m_mainPaneWrapper; }
    // The router whose location the frame follows and where the settings shortcut goes, and the
    // root's providers (zoom, theme, artifact panel, workspace). Either may be null.
    void attach(LocationRouter* router, RootStateHolders* holders);

    [[nodiscard]] QWidget* page() const;
    // The providers given to attach(); null before.
    [[nodiscard]] RootStateHolders* holders() const { return m_holders; }
    [[nodiscard]] QWidget* composerWidget() const;
    // The composer as the type it was built with. The frame never needs that type: the cast is
    // instantiated where the caller has it complete, and a composer of another type is null.
    template <class Composer = FloatingComposerHost> [[nodiscard]] Composer* composer() const
    {
        return qobject_cast<Composer*>(composerWidget());
    }

    [[nodiscard]] Frame frame() const { return m_frame; }
    [[nodiscard]] QString path() const { return m_path; }
    [[nodiscard]] std::optional<ShellMode> mode() const { return m_mode; }
    [[nodiscard]] ShellMainPane* mainPane() const { return m_mainPane; }
    [[nodiscard]] QWidget* middleColumn() const;
    [[nodiscard]] AnimatedWidthBox* middleColumnBox() const { return m_middleBox; }
    [[nodiscard]] ArtifactPanelSlot* artifactPanelSlot() const { return m_slot; }
    [[nodiscard]] DebugConsole* dockedConsole() const;
    [[nodiscard]] bool hasSessionGuard() const { return m_guard != nullptr; }

    // The middle column of `mode` (null for the dashboard and for no mode); a new control.
    [[nodiscard]] QWidget* middleColumnForMode(std::optional<ShellMode> mode);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onLocationChanged();
    void rebuild();
    void rebuildMiddleColumn(bool animate);
    void onWidthChanged();
    void rebuildConsole();
    void applyZoom();
    void updateGuard();
    [[nodiscard]] bool handleShortcut(const QKeyEvent& event);

    QPointer<LocationRouter> m_router;
    // Whether the shortcuts see the key presses that reach the window with no focused control.
    bool m_keysWatched = false;
    RootStateHolders* m_holders = nullptr;
    DesktopMainPaneTopBar* m_topBar;
    QWidget* m_body;
    LeftRail* m_rail;
    QWidget* m_workColumn;
    QVBoxLayout* m_workColumnLayout;
    AnimatedWidthBox* m_middleBox;
    ShellMainPane* m_mainPane;
    QHBoxLayout* m_workRow = nullptr;
    QPointer<QWidget> m_mainPaneWrapper;
    ArtifactPanelSlot* m_slot;
    QPointer<DebugConsole> m_console;
    std::unique_ptr<ArtifactPanelSessionGuard> m_guard;
    QString m_path;
    std::optional<ShellMode> m_mode;
    std::optional<ShellMode> m_columnMode;
    Frame m_frame = Frame::narrow;
    bool m_focusTaken = false;
};
