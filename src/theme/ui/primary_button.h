#pragma once

#include "theme/app_icons.h"
#include "theme/box_decoration.h"
#include "theme/control_styles.h"
#include "theme/ui/design_button.h"

#include <QMarginsF>

#include <functional>
#include <limits>
#include <optional>

class QVariantAnimation;

// The terracotta gradient button of the main action of a page, card, dialog or wizard step, and
// the other button variants of ButtonStyles (top bar, quiet, danger): the button paints the
// roles and metrics of its ButtonStyle, read at paint time from the theme around it.
//
// Enabled exactly while an onPressed callback is set (setOnPressed); a completed tap (click,
// or Enter/Space while it has keyboard focus) calls it and emits clicked(). The button takes
// focus from Tab only, never from a click, and shows a focus ring while focused.
//
// A box of height 44 (default), padding 24×12, corner radius 8, the content (an optional icon of
// 18 and the label in labelMedium at weight 600, line height 1.2) centred, in white; a linear
// gradient accent → accentDeep from the top-left to the bottom-right corner, with a black wash
// of alpha 20 on hover and 46 while pressed, blending over 120 ms (ease-out). Disabled: the
// subtleOverlay(0.08) fill, txtTertiary content, no wash, the forbidden cursor.
// Without a width the button is as wide as its content; setWidth(kFill) stretches it.
class PrimaryButton final : public DesignButton {
    Q_OBJECT
public:
    static constexpr double kFill = std::numeric_limits<double>::infinity();
    static constexpr double kDefaultHeight = 44;
    static constexpr double kDefaultRadius = 8;
    static constexpr QMarginsF kDefaultPadding{24, 12, 24, 12};
    static constexpr int kHoverOverlayAlpha = 20;
    static constexpr int kPressedOverlayAlpha = 46;
    static constexpr int kAnimationMs = 120;
    static constexpr double kIconSize = 18;
    static constexpr double kIconGap = 8;

    explicit PrimaryButton(const QString& text = {}, QWidget* parent = nullptr);
    PrimaryButton(const QString& text, std::function<void()> onPressed, QWidget* parent = nullptr);
    // A button of the variant `style` (one of ButtonStyles, which outlives the button).
    PrimaryButton(const ButtonStyle& style, const QString& text, std::function<void()> onPressed,
                  QWidget* parent = nullptr);

    // The variant, and its padding, radius and height (the setters below override those).
    void setButtonStyle(const ButtonStyle& style);
    [[nodiscard]] const ButtonStyle& buttonStyle() const { return *m_style; }

    // The compact variant of top bars (ButtonStyles::topBar): padding 14×7, radius 6, height 34.
    [[nodiscard]] static PrimaryButton* topBar(const QString& text, std::function<void()> onPressed,
                                               QWidget* parent = nullptr);

    // An empty callback disables the button. The callback may delete the button.
    void setOnPressed(std::function<void()> onPressed);
    void setAppIcon(std::optional<AppIcon> icon);
    [[nodiscard]] std::optional<AppIcon> appIcon() const { return m_icon; }
    void setPadding(const QMarginsF& padding);
    [[nodiscard]] QMarginsF padding() const { return m_padding; }
    void setRadius(const CornerRadii& radius);
    [[nodiscard]] CornerRadii radius() const { return m_radius; }
    // Absent: the content's width; kFill: as wide as the layout allows; else fixed.
    void setWidth(std::optional<double> width);
    void setHeight(double height);
    [[nodiscard]] double logicalHeight() const { return m_height; }

    // The wash alpha (0–255) the button is heading to for its current state.
    [[nodiscard]] int targetOverlayAlpha() const;
    // The wash alpha shown now (moves to the target over 120 ms).
    [[nodiscard]] int overlayAlpha() const;
    // The variant's content colour (white for the primary) when enabled, txtTertiary when
    // disabled.
    [[nodiscard]] QColor contentColor() const;
    // The disabled fill for the button's theme.
    [[nodiscard]] QColor disabledFill() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void refreshLook() override;
    void applyMetrics() override;

private:
    const ButtonStyle* m_style = &ButtonStyles::primary;
    std::optional<AppIcon> m_icon;
    QMarginsF m_padding = kDefaultPadding;
    CornerRadii m_radius = CornerRadii::all(kDefaultRadius);
    std::optional<double> m_width;
    double m_height = kDefaultHeight;

    // Blend state: wash alpha and how "enabled" the fill is (0 disabled fill, 1 gradient).
    double m_overlay = 0;
    double m_enabledMix = 0;
    double m_fromOverlay = 0, m_fromMix = 0, m_toOverlay = 0, m_toMix = 0;
    QVariantAnimation* m_animation = nullptr;
};
