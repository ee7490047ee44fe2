#pragma once

#include "theme/ui/decorated_tap_surface.h"

#include <functional>

class QVariantAnimation;

// The tappable box under a rail row or rail chip of an environment. Selected: the card colour
// (0xFFFAF7F0 in the light theme) with the theme's soft shadow; hovered while not selected (when
// the surface follows hover): the theme's subtle overlay at 4 %; otherwise transparent. Both
// changes blend over 120 ms. A tap (pointer, Enter or Space) runs the callback.
class EnvironmentSelectionSurface : public DecoratedTapSurface {
    Q_OBJECT
public:
    static constexpr int kBlendMs = 120;
    static constexpr double kHoverOverlay = 0.04;
    static constexpr double kRadius = 10;

    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    // 0 unselected, 1 selected; in between while blending.
    [[nodiscard]] double selection() const { return m_selection; }
    // The fill painted now.
    [[nodiscard]] QColor fillColor() const;

protected:
    EnvironmentSelectionSurface(const QMarginsF& padding, bool followsHover, bool selected,
                                std::function<void()> onTap, QWidget* parent);

    // After every step of the selection blend and on a change of the selected flag.
    virtual void selectionChanged() {}

private:
    [[nodiscard]] BoxDecoration decorationNow(const QWidget* context) const;
    void blendTo(QVariantAnimation* animation, double& value, double target);

    bool m_followsHover;
    bool m_selected;
    double m_selection;
    double m_hover = 0;
    QVariantAnimation* m_selectionBlend = nullptr;
    QVariantAnimation* m_hoverBlend = nullptr;
};
