#pragma once

#include "theme/ui/band_box.h"

// Centres one child in the page band on a wide layout (the window at least 840 logical pixels
// wide): the child is pageBandWidth(W, maxWidth, gutter) wide, W being this control's width. On
// a narrower window the child takes the full width, as if it stood unwrapped. The choice is made
// anew on every layout. Measures are logical pixels at the zoom around the control.
class CenteredOnDesktop final : public BandBox {
    Q_OBJECT
public:
    static constexpr double kDefaultMaxWidth = 1280;
    static constexpr double kDefaultGutter = 96;

    // Takes ownership of `child`.
    explicit CenteredOnDesktop(QWidget* child, double maxWidth = kDefaultMaxWidth,
                               double gutter = kDefaultGutter, QWidget* parent = nullptr);

    [[nodiscard]] double maxWidth() const { return m_maxWidth; }
    [[nodiscard]] double gutter() const { return m_gutter; }

protected:
    [[nodiscard]] int ruleWidth(int available) const override;

private:
    double m_maxWidth;
    double m_gutter;
};
