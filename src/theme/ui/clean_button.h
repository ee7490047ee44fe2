#pragma once

#include "theme/ui/design_button.h"

#include "theme/app_icons.h"
#include "theme/box_decoration.h"

#include <QMarginsF>
#include <QPointer>

#include <functional>
#include <optional>

class IndeterminateSpinner;
class InkRipple;
class QVariantAnimation;
class ShadowUnderlay;

enum class CleanButtonVariant { primary, secondary, outline, ghost };

// The older four-variant button with a loading state: radius 6, padding 24×16 by default, the
// label (labelMedium at weight 600) and optional icon centred in the content colour (white on
// `primary`, txtPrimary otherwise).
//   primary: the accent → accentDeep gradient and two faint shadows;
//   secondary: bgSecondary with a 1-wide bdrLight border and the same shadows;
//   outline: a 1-wide txtPrimary border; ghost: nothing.
// The ink ripple and hover wash sit beneath the decoration, so they show through outline and
// ghost only.
//
// Enabled while an onPressed callback is set and it is not loading. Loading shows a 16×16
// spinner (stroke 2, content colour) instead of the content. Disabled or loading, the whole
// button is drawn at opacity 0.38 (blending over 200 ms) and ignores taps and keys. Takes focus
// from Tab; Enter or Space activates it.
class CleanButton final : public DesignButton {
    Q_OBJECT
public:
    static constexpr QMarginsF kDefaultPadding{24, 16, 24, 16};
    static constexpr double kRadius = 6;
    static constexpr double kDisabledOpacity = 0.38;
    static constexpr int kOpacityMs = 200;
    static constexpr double kSpinnerSize = 16;
    static constexpr double kSpinnerStroke = 2;

    CleanButton(const QString& text, CleanButtonVariant variant,
                std::function<void()> onPressed = {}, QWidget* parent = nullptr);
    ~CleanButton() override;

    // An empty callback disables the button. The callback may delete the button.
    void setOnPressed(std::function<void()> onPressed);
    void setVariant(CleanButtonVariant variant);
    [[nodiscard]] CleanButtonVariant variant() const { return m_variant; }
    void setLoading(bool loading);
    [[nodiscard]] bool isLoading() const { return m_loading; }
    void setAppIcon(std::optional<AppIcon> icon);
    // A vector asset ("assets/icons/<name>.svg", a logo) in the icon's place, in the content
    // colour; an empty text removes it. Takes the place of an AppIcon.
    void setAssetIcon(const QString& asset);
    [[nodiscard]] const QString& assetIcon() const { return m_asset; }
    void setPadding(const QMarginsF& padding);
    [[nodiscard]] QMarginsF padding() const { return m_padding; }

    // The box of `variant` for `context` (unscaled): fill (the gradient's start for primary),
    // border and shadows.
    [[nodiscard]] static BoxDecoration decorationFor(const QWidget* context,
                                                     CleanButtonVariant variant);
    [[nodiscard]] static QColor contentColorFor(const QWidget* context, CleanButtonVariant variant);
    [[nodiscard]] QColor contentColor() const { return contentColorFor(this, m_variant); }
    // The opacity the button is heading to (1.0 or 0.38) and the one shown now.
    [[nodiscard]] double targetOpacity() const;
    [[nodiscard]] double opacity() const { return m_opacity; }
    [[nodiscard]] IndeterminateSpinner* spinner() const { return m_spinner; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    [[nodiscard]] bool acceptsTap() const override { return !m_loading; }
    void applyMetrics() override;

private:
    void refreshEnabled();
    void placeSpinner();
    [[nodiscard]] bool hasIcon() const { return m_icon || !m_asset.isEmpty(); }
    [[nodiscard]] BoxDecoration scaledDecoration() const;

    CleanButtonVariant m_variant;
    bool m_loading = false;
    std::optional<AppIcon> m_icon;
    QString m_asset;
    QMarginsF m_padding = kDefaultPadding;
    double m_opacity = kDisabledOpacity;
    double m_fromOpacity = kDisabledOpacity;
    double m_toOpacity = kDisabledOpacity;
    QVariantAnimation* m_fade = nullptr;
    InkRipple* m_ripple = nullptr;
    IndeterminateSpinner* m_spinner = nullptr;
    QPointer<ShadowUnderlay> m_shadow;
};
