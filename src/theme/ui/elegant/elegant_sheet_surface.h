#pragma once

#include "theme/box_decoration.h"
#include "theme/keld_palette.h"
#include "theme/ui/elegant/drag_velocity_tracker.h"
#include "theme/ui/elegant/elegant_exit_ghost.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

// The whole-window surface of a modal sheet route: the barrier (a colour, or the blurred page:
// what lies behind, Gaussian sigma 8, tinted black at 0.03) and, at the bottom centre, the
// sheet. A press on the barrier asks the route to dismiss; the blurred layer takes no part in
// that decision. The sheet rises over 250 ms when the surface first shows.
//
// With dragToClose (the toolkit's drag-down-to-close), presses on the sheet that no control
// takes drag it down; a release flinging down faster than 700 px/s or past half its height
// closes the route, anything else slides it back.
class ElegantSheetSurface final : public QWidget, public ElegantExitShape {
    Q_OBJECT
public:
    static constexpr double kBlurSigma = 8;
    static constexpr double kTintOpacity = 0.03;
    static constexpr int kEnterMs = 250;
    static constexpr double kCloseFlingVelocity = 700;
    static constexpr double kCloseFraction = 0.5;
    // The toolkit's default barrier of raw sheets (black at 54 %, the scrim).
    static constexpr QRgb kDefaultBarrier = KeldPalette::alpha(KeldPalette::black, 0x8A);

    // The sheet's rectangle for the area (the surface less the keyboard at the bottom).
    using Placement = std::function<QRect(const QSize& area, QWidget* sheet)>;

    struct Options {
        bool blurredPage = true;
        QColor barrier = Qt::transparent;
        bool dragToClose = true;
        // Painted behind the sheet in the sheet's outline (raw sheets); none when unset.
        std::optional<QColor> sheetBackground;
        std::optional<CornerRadii> sheetShape;
        // The toolkit's own handle above raw content (32 by 4, 22 below the top).
        bool toolkitHandle = false;
    };

    // Takes ownership of `sheet`. `behind` is what the blurred layer shows (grabbed before the
    // surface was pushed); it is grabbed again after a resize.
    ElegantSheetSurface(QWidget* sheet, Placement placement, Options options, QImage behind = {},
                        QWidget* parent = nullptr);

    [[nodiscard]] QWidget* sheet() const { return m_sheet; }
    // The sheet slides down while the barrier fades.
    [[nodiscard]] QRect exitSlide() const override
    {
        return m_sheet ? m_sheet->geometry() : QRect();
    }
    [[nodiscard]] int exitDurationMs() const override { return ElegantExitGhost::kSheetExitMs; }
    // The area sheets are placed in: the surface less the on-screen keyboard.
    [[nodiscard]] QSize area() const;
    // Places the sheet again (its wanted size changed).
    void relayout();
    // True once the entrance has finished and no drag or slide-back is running.
    [[nodiscard]] bool isSettled() const;
    [[nodiscard]] bool hasBlurredPage() const { return !m_blurred.isNull(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyOffset();
    void regrab();
    [[nodiscard]] int keyboardInset() const;

    QPointer<QWidget> m_sheet;
    Placement m_placement;
    Options m_options;
    QImage m_blurred;
    QRect m_home;
    double m_enter = 0;
    double m_dragOffset = 0;
    bool m_dragging = false;
    double m_pressY = 0;
    double m_pressOffset = 0;
    bool m_started = false;
    bool m_relayoutQueued = false;
    DragVelocityTracker m_velocity;
    QVariantAnimation* m_enterAnimation = nullptr;
    QVariantAnimation* m_backAnimation = nullptr;
};
