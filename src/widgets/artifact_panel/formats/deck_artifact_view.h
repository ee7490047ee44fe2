#pragma once

#include "theme/ui/artifact_panel/panel_chrome.h"

#include "theme/ui/elegant_popup_handle.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>

#include <qcorotask.h>

class ArtifactPanelController;
class DeckArtifact;
class PanelTextActionButton;
class PreviewWebView;
class QHBoxLayout;
class QVariantAnimation;
class SignedDownloadAction;
class SignedWebPreview;

// One tap zone of the deck preview: a side column that takes the pointer over it and, while
// enabled, shows its chevron in a small dark circle at its outer edge (more opaque under the
// pointer, fading over 120 ms) and runs its action on a click. Disabled, it is invisible and
// ignores clicks.
class DeckTapZone final : public QWidget {
    Q_OBJECT
public:
    enum class Side { left, right };
    static constexpr double kRestOpacity = 0.45;
    static constexpr double kHoverOpacity = 0.9;
    static constexpr int kFadeMs = 120;

    DeckTapZone(Side side, std::function<void()> action, QWidget* parent = nullptr);

    void setZoneEnabled(bool enabled);
    [[nodiscard]] bool isZoneEnabled() const { return m_enabled; }
    [[nodiscard]] bool isHovered() const { return m_hovered; }
    // The glyph's opacity now, kRestOpacity to kHoverOpacity.
    [[nodiscard]] double glyphOpacity() const { return m_opacity; }
    // Runs the action when enabled, as a click does.
    void press();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Side m_side;
    std::function<void()> m_action;
    bool m_enabled = true;
    bool m_hovered = false;
    double m_opacity = kRestOpacity;
    QVariantAnimation* m_fade = nullptr;
};

// A deck in the panel: its stored page in presentation mode (its splash and editing chrome
// hidden by the only style script injected), read-only, with a one-time refresh of an expired
// link (SignedWebPreview). Left and right arrows and the two side tap zones move one slide back
// or forward by sending the page the arrow key; the page's slide counter ("3 / 12") enables the
// zones: no back on the first slide, no forward on the last.
class DeckArtifactView final : public QWidget {
    Q_OBJECT
public:
    DeckArtifactView(ArtifactPanelController* controller, std::shared_ptr<DeckArtifact> artifact,
                     QWidget* parent = nullptr);

    [[nodiscard]] SignedWebPreview* preview() const { return m_preview; }
    [[nodiscard]] std::optional<int> slideIndex() const { return m_index; }
    [[nodiscard]] std::optional<int> slideCount() const { return m_count; }
    [[nodiscard]] DeckTapZone* backZone() const { return m_back; }
    [[nodiscard]] DeckTapZone* forwardZone() const { return m_forward; }
    [[nodiscard]] bool zonesShown() const;

    // The address loaded for a link: unchanged when it holds "#", else with "#present".
    [[nodiscard]] static QString presentUrl(const QString& url);
    // "3/12" gives (3, 12); anything that is not exactly digits "/" digits gives none.
    [[nodiscard]] static std::optional<std::pair<int, int>> parseCounter(const QString& text);
    // The scripts run in the page.
    [[nodiscard]] static QString counterScript();
    [[nodiscard]] static QString navigateScript(bool forward);

    void navigate(bool forward);
    void refreshSlideCounter();
    void applyCounterResult(const std::optional<QString>& result);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void syncZones();

    std::shared_ptr<DeckArtifact> m_artifact;
    SignedWebPreview* m_preview;
    DeckTapZone* m_back;
    DeckTapZone* m_forward;
    std::optional<int> m_index;
    std::optional<int> m_count;
    bool m_focusTaken = false;
};

// The deck's header actions: "Open in editor", "Export" (a menu of PowerPoint, PDF and images,
// the last after a scale dialog), "Download" (the deck document itself, from its signed link)
// and "Version history".
class DeckHeaderActions final : public PanelActionRow {
    Q_OBJECT
public:
    DeckHeaderActions(ArtifactPanelController* controller, std::shared_ptr<DeckArtifact> artifact,
                      QString title, QWidget* parent = nullptr);
    ~DeckHeaderActions() override;

    [[nodiscard]] bool isExporting() const { return m_exporting; }
    [[nodiscard]] SignedDownloadAction* download() const { return m_download; }
    [[nodiscard]] const ElegantPopupHandle& exportMenu() const { return m_menu; }

    void openEditor();
    void toggleExportMenu();
    void handlePngExport();
    // `format` is "pptx", "pdf" or "png"; the scale only counts for "png".
    void exportAs(const QString& format, std::optional<int> scale = std::nullopt);
    void openVersionHistory();

private:
    void rebuild();
    [[nodiscard]] QCoro::Task<void> runExport(QString format, std::optional<int> scale);
    [[nodiscard]] QCoro::Task<void> runPngExport();

    QPointer<ArtifactPanelController> m_controller;
    std::shared_ptr<DeckArtifact> m_artifact;
    QString m_title;
    SignedDownloadAction* m_download;
    QHBoxLayout* m_row;
    QPointer<QWidget> m_exportButton;
    ElegantPopupHandle m_menu;
    bool m_exporting = false;
};

// The scale dialog of the image export: "1x size", "2x size" or "3x size" (1 at first);
// "Export" gives the scale, "Cancel" or dismissing gives none.
class PngScaleDialog final {
public:
    PngScaleDialog() = delete;
    [[nodiscard]] static QCoro::Task<std::optional<int>> show(QWidget* context);
};
