#pragma once

#include <QEasingCurve>
#include <QPointF>

#include <chrono>

// How a page enters (forward) and leaves again (reverse, when popped). The incoming page is
// drawn over the one it covers; the covered page does not move. Progress t runs linearly from
// 0 (page out) to 1 (page in) over `forward`, and back from 1 to 0 over `reverse`; the curves
// map t to the drawn state, the same curve both ways.
struct PageTransition {
    std::chrono::milliseconds forward{300};
    std::chrono::milliseconds reverse{300};
    // Start offset as a fraction of the host's size: (1, 0) is one full width to the right.
    // (0, 0) means the page does not slide.
    QPointF offsetFrom;
    // Start size as a fraction of the full size, scaled about the centre; 1 means no scaling.
    double scaleFrom = 1.0;
    // The curve of the slide and the scaling.
    QEasingCurve motionCurve;
    bool fades = false;
    QEasingCurve opacityCurve;

    [[nodiscard]] QPointF offsetAt(double t) const;
    [[nodiscard]] double scaleAt(double t) const;
    // 1 at every t when the page does not fade.
    [[nodiscard]] double opacityAt(double t) const;
};

// The transitions of the route table. Pages shown through any of them are opaque, keep their
// state while covered and may be popped; the router owns those properties.
class PageTransitions final {
public:
    // `linuxDesktop`, not `linux`: GNU mode predefines `linux` as a macro.
    enum class Platform { android, fuchsia, iOS, linuxDesktop, macOS, windows };

    // 250 ms in, 300 ms out: opacity through ease-in-out.
    [[nodiscard]] static PageTransition fade();
    // From one full width to the right, through ease-in-out.
    [[nodiscard]] static PageTransition slideFromRight();
    // From one full width to the left, through ease-in-out.
    [[nodiscard]] static PageTransition slideFromLeft();
    // Grows from 0.8 through ease-in-out while its opacity follows t linearly.
    [[nodiscard]] static PageTransition scale();
    // Android and Fuchsia: slide from the right through the legacy standard easing with a
    // linear fade-in over the first 30 %; iOS: slide from the right through ease-in-out;
    // desktop: a fade through ease-in-out. All 300 ms both ways.
    [[nodiscard]] static PageTransition platformAware(Platform platform = currentPlatform());

    [[nodiscard]] static Platform currentPlatform();

    // Cubic Bézier (0.42, 0), (0.58, 1).
    [[nodiscard]] static QEasingCurve easeInOut();
    // Cubic Bézier (0.4, 0), (0.2, 1).
    [[nodiscard]] static QEasingCurve legacyStandard();

    PageTransitions() = delete;
};
