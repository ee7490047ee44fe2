#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class Artifact;
class ArtifactPanelController;
class ArtifactPanelHeader;
class ArtifactViewModeController;
class FloatingComposerSession;
class QLabel;
class QVBoxLayout;

// What the artifact panel shows of the controller's document, top to bottom: the header, at most
// one editing banner (the document is locked by another editor, or its changes cannot go back
// to where it came from), the error banner, and the main area: the view of the open artifact
// (one per kind, made anew for another artifact object), else the loading placeholder, else the
// error placeholder. Nothing at all while nothing is open, loading or failed. It follows the
// controller after the current event, never inside the controller's notification, and chooses
// the markdown view mode once per document: the editor for a blank document, else the preview.
class ArtifactPanelView final : public QWidget {
    Q_OBJECT
public:
    explicit ArtifactPanelView(ArtifactPanelController* controller, QWidget* parent = nullptr);
    // With the shell's composer, whose attached chat the header's "Render video" sends into.
    ArtifactPanelView(ArtifactPanelController* controller, FloatingComposerSession* composer,
                      QWidget* parent = nullptr);
    ~ArtifactPanelView() override;

    // Makes every panel the shell builds show `controller`'s document, and lets the drag
    // handle's double click ask about unsaved changes before it closes the panel. The app calls
    // it when it builds the shell.
    static void installInShell(ArtifactPanelController* controller,
                               FloatingComposerSession* composer = nullptr);

    [[nodiscard]] ArtifactViewModeController* viewMode() const { return m_viewMode; }
    [[nodiscard]] ArtifactPanelHeader* header() const { return m_header; }
    // The view of the open artifact; null while none is shown.
    [[nodiscard]] QWidget* documentView() const { return m_view; }
    // The banner texts shown now, top to bottom.
    [[nodiscard]] QStringList bannerTexts() const;
    // The placeholder's text ("Loading Report…", the error), empty when none shows.
    [[nodiscard]] QString placeholderText() const;
    // Applies the controller's state now (normally after the current event).
    void sync();

private:
    void scheduleSync();
    void syncViewMode();
    void syncMain();
    [[nodiscard]] QWidget* makeView(const std::shared_ptr<Artifact>& artifact);

    QPointer<ArtifactPanelController> m_controller;
    ArtifactViewModeController* m_viewMode;
    ArtifactPanelHeader* m_header;
    QWidget* m_lockBanner;
    QWidget* m_readOnlyBanner;
    QWidget* m_errorBanner;
    QWidget* m_placeholder;
    QVBoxLayout* m_main;
    QPointer<QWidget> m_view;
    std::weak_ptr<Artifact> m_viewArtifact;
    std::optional<QString> m_modeChosenFor;
    bool m_syncPending = false;
};
