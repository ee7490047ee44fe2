#pragma once

#include "theme/keld_palette.h"
#include "theme/ui/design_button.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/shell/shell_glyph.h"
#include "theme/ui/window_caption_metrics.h"

#include <QPointer>
#include <QWidget>

#include <functional>

// One window caption button: 46 × 52 with its glyph centred at 16. Transparent at rest; hovered
// a faint wash (0x0A000000 light, 0x0FFFFFFF dark), pressed a fainter one that wins over hover;
// the close button turns 0xFFC42B1C with a white glyph while hovered or pressed. Leaving the
// button clears both hovered and pressed.
class CaptionButton final : public DesignButton {
    Q_OBJECT
public:
    static constexpr double kWidth = 46;
    static constexpr double kHeight = 52;
    static constexpr double kGlyphSize = 16;
    static constexpr QRgb kCloseRed = KeldPalette::red650;

    CaptionButton(ShellGlyph glyph, const QString& name, bool isClose,
                  std::function<void()> onPressed, QWidget* parent = nullptr);

    void setGlyph(ShellGlyph glyph, const QString& name);
    [[nodiscard]] ShellGlyph glyph() const { return m_glyph; }
    [[nodiscard]] bool isCloseButton() const { return m_isClose; }

    // The colours drawn now.
    [[nodiscard]] QColor backgroundColor() const;
    [[nodiscard]] QColor glyphColor() const;

    [[nodiscard]] QSize sizeHint() const override { return {int(kWidth), int(kHeight)}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ShellGlyph m_glyph;
    bool m_isClose;
};

// The outermost wrapper of every page. The platform title bar is hidden, so it draws the
// window's caption buttons (minimise, maximise or restore, close) at the top right, in the
// overlay host's caption layer when there is one, so they stay above and usable over every
// sheet, dialog, popup and toast; elsewhere over its own top-right corner.
//
// While no shell top bar is on screen the strip along the top (52 high, up to the buttons)
// drags the window: a press that no control beneath took starts a move once the pointer has
// travelled the drag distance, and a double click toggles maximise and restore. The controls
// beneath keep their clicks.
//
// The middle button follows the window's maximised state through its state changes. Close
// closes the window the ordinary way, so the application's quit path runs.
//
// In compact mode (CompactModeController) neither the buttons nor the drag strip are there: the
// compact page has its own.
class WindowsCaptionOverlay final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCaptionHeight = WindowCaptionMetrics::kHeight;
    static constexpr int kButtonsWidth = WindowCaptionMetrics::kButtonsWidth;

    explicit WindowsCaptionOverlay(QWidget* child, QWidget* parent = nullptr);
    ~WindowsCaptionOverlay() override;

    [[nodiscard]] bool isMaximized() const { return m_maximized; }
    // Whether the drag strip is there now, and where (in this widget's coordinates).
    [[nodiscard]] bool hasDragStrip() const;
    [[nodiscard]] QRect dragStripRect() const;

    [[nodiscard]] CaptionButton* minimizeButton() const { return m_minimize; }
    [[nodiscard]] CaptionButton* maximizeButton() const { return m_maximize; }
    [[nodiscard]] CaptionButton* closeButton() const { return m_close; }
    [[nodiscard]] QWidget* buttonRow() const { return m_buttons; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggleMaximized();
    void placeButtons();
    void watchWindow();
    void syncMaximized();
    void applyCompactMode();

    QWidget* m_child = nullptr;
    QWidget* m_buttons = nullptr;
    CaptionButton* m_minimize = nullptr;
    CaptionButton* m_maximize = nullptr;
    CaptionButton* m_close = nullptr;
    QPointer<QWidget> m_watchedWindow;
    QPointer<OverlayHost> m_host;
    QPointer<OverlayHost::Entry> m_captionEntry;
    bool m_maximized = false;
};
