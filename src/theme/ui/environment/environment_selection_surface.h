#pragma once

#include "theme/text_style.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/environment/environment_rail_item.h"

#include <functional>
#include <memory>

class QVariantAnimation;
class StyledTextLabel;

// The tappable box of one rail item of an environment (a rail row or a rail chip), with the
// item's title over its subtitle, each on one line cut with an ellipsis; the title is at weight
// 600 while selected and 500 otherwise. Selected: the card colour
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
    [[nodiscard]] double selection() const { return m_blend->selection; }
    // The fill painted now.
    [[nodiscard]] QColor fillColor() const;

    // Subclasses show the rest of the item in itemChanged().
    void setItem(const EnvironmentRailItem& item);
    [[nodiscard]] const EnvironmentRailItem& item() const { return m_item; }
    [[nodiscard]] StyledTextLabel* titleLabel() const { return m_title; }
    [[nodiscard]] StyledTextLabel* subtitleLabel() const { return m_subtitle; }

protected:
    EnvironmentSelectionSurface(const EnvironmentRailItem& item, const TextStyle& titleStyle,
                                const TextStyle& subtitleStyle, const QMarginsF& padding,
                                bool followsHover, QWidget* parent);

    // The title over the subtitle, for the subclass's row.
    [[nodiscard]] QWidget* takeTexts();
    // After every step of the selection blend and on a change of the selected flag.
    virtual void selectionChanged() {}
    virtual void itemChanged() {}
    // The title's weight and selectionChanged(), for the current selection.
    void applySelectionLook();

private:
    // Made before the base, whose constructor already paints through the decoration.
    struct Blend {
        double selection = 0;
        double hover = 0;
    };

    EnvironmentSelectionSurface(const EnvironmentRailItem& item, const TextStyle& titleStyle,
                                const TextStyle& subtitleStyle, const QMarginsF& padding,
                                bool followsHover, QWidget* parent, std::shared_ptr<Blend> blend);

    [[nodiscard]] static BoxDecoration decorationFor(const QWidget* context, const Blend& blend);
    void blendTo(QVariantAnimation* animation, double& value, double target);

    EnvironmentRailItem m_item;
    TextStyle m_titleStyle;
    StyledTextLabel* m_title = nullptr;
    StyledTextLabel* m_subtitle = nullptr;
    QWidget* m_texts = nullptr;
    bool m_followsHover;
    bool m_selected = false;
    std::shared_ptr<Blend> m_blend;
    QVariantAnimation* m_selectionBlend = nullptr;
    QVariantAnimation* m_hoverBlend = nullptr;
};
