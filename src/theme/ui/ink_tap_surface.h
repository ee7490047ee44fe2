#pragma once

#include "theme/box_decoration.h"

#include <QMarginsF>
#include <QWidget>

#include <functional>

class InkRipple;
class QPainter;
class QPainterPath;
class QVariantAnimation;

// The transparent tappable surface under a list row: a hover wash that fades in and out over
// 200 ms (unless set otherwise), an ink ripple clipped to the corner radius, a focus ring (2 wide,
// accent) for focus from the keyboard, Enter or Space to activate, and the pointing-hand cursor.
// Without an onTap callback it takes no input and paints nothing of its own. Children that take no
// input (text, icons) let presses through to it. Subclasses paint a fill under the wash in
// paintBackground().
class InkTapSurface : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHoverFadeMs = 200;
    static constexpr double kHoverWash = 0.04;
    static constexpr double kRippleWash = 0.10;
    static constexpr double kFocusRingWidth = 2;

    explicit InkTapSurface(QWidget* parent = nullptr);
    ~InkTapSurface() override;

    // An empty callback makes the surface inert. The callback may delete the surface.
    void setOnTap(std::function<void()> onTap);
    [[nodiscard]] bool isTappable() const { return bool(m_onTap); }
    // Logical radii of the wash, the ripple and the ring.
    void setRadius(const CornerRadii& radius);
    [[nodiscard]] CornerRadii radius() const { return m_radius; }
    // Logical space between the edge and the surface's layout, scaled by the zoom and kept in
    // step with it. Set it once the layout exists.
    void setPadding(const QMarginsF& padding);
    [[nodiscard]] QMarginsF padding() const { return m_padding; }
    // Off: no hover wash of its own (for subclasses whose fill shows the hover).
    void setHoverWash(bool on);
    // How long the hover wash takes to fade in or out; kHoverFadeMs unless set.
    void setHoverFadeMs(int ms);
    [[nodiscard]] int hoverFadeMs() const;
    // 0 (not hovered) to 1 (hovered), following the fade: for fills that show the hover.
    [[nodiscard]] double hoverProgress() const { return m_wash; }

    [[nodiscard]] bool isHovered() const { return m_hovered; }
    [[nodiscard]] bool showsFocusRing() const { return m_keyboardFocus && hasFocus(); }
    // True while an ink ripple is running.
    [[nodiscard]] bool isRippling() const;
    // For pictures and tests: the hover state as the pointer would set it.
    void setHoveredForTest(bool hovered);

Q_SIGNALS:
    void tapped();
    void hoveredChanged(bool hovered);

protected:
    // Under the wash and the ripple; `outline` is the rounded box. Default: nothing.
    virtual void paintBackground(QPainter& painter, const QPainterPath& outline);

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setHovered(bool hovered);
    void activate();
    void applyPadding();
    // Made on the first press or hover: a page holds many surfaces that are never touched.
    [[nodiscard]] InkRipple* ripple();
    [[nodiscard]] QVariantAnimation* fade();

    std::function<void()> m_onTap;
    CornerRadii m_radius;
    QMarginsF m_padding;
    bool m_hoverWash = true;
    bool m_hovered = false;
    bool m_pressed = false;
    bool m_keyboardFocus = false;
    double m_wash = 0;
    int m_hoverFadeMs = kHoverFadeMs;
    InkRipple* m_ripple = nullptr;
    QVariantAnimation* m_fade = nullptr;
};
