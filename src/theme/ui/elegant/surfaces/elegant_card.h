#pragma once

#include "theme/box_decoration.h"
#include "theme/ui/elegant/surfaces/elegant_elevation.h"
#include "theme/ui/ink_tap_surface.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class DecoratedTapSurface;
class QVBoxLayout;
class ShadowUnderlay;
struct CardStyle;

// The shared card surface: fill bgCard, rounded corners (radius 6), the shadow of its elevation
// (standard by default) painted outside the box, and padding (16 on every side) around the
// child. With an accent the box gets a 1-wide border in the accent at opacity 0.28 (the opacity
// replaces the accent's own alpha); without one it has no border.
//
// Without an onTap callback the card takes no input: presses reach the widgets beneath it. With
// one it is a button with the tap surface's hover wash, ink ripple, focus ring and keys, plus a
// light wash while it has keyboard focus. The card does not clip its child. All measures are
// logical pixels scaled by the surrounding ZoomScope.
//
// A card built from a CardStyle takes its fill, outline, radius, padding and shadow layers (cast
// in the clean card's geometry, outside the box), its body's direction and spacing from the record
// instead, and has no focus wash (the focus ring alone shows focus); the accent and elevation then
// do not apply. Such a card may carry an accent bar instead (setAccentBar).
class ElegantCard : public InkTapSurface {
    Q_OBJECT
public:
    static constexpr double kDefaultPadding = 16;
    static constexpr double kDefaultRadius = 6;
    static constexpr double kAccentBorderOpacity = 0.28;
    static constexpr double kFocusWash = 0.06;

    // Takes ownership of `child` (may be null: add widgets through bodyLayout()).
    explicit ElegantCard(QWidget* child = nullptr, QWidget* parent = nullptr);
    // A card in `style`'s look; add its content through bodyLayout(). Keeps the address of
    // `style`: a record of static storage (CardStyles).
    explicit ElegantCard(const CardStyle& style, QWidget* parent = nullptr);
    ~ElegantCard() override;

    // Replaces (and deletes) the previous child; takes ownership. Further widgets may be added
    // below it through bodyLayout().
    void setChild(QWidget* child);
    [[nodiscard]] QWidget* child() const { return m_child; }
    // The column inside the padding that holds the child; it runs left to right in a card whose
    // style has a horizontal body.
    [[nodiscard]] QVBoxLayout* bodyLayout() const { return m_body; }

    using ColorSource = std::function<QColor(const QWidget*)>;
    // A card built from a style: a bar in `colour` (read at paint time) the style's
    // accentBarWidth wide over the left edge and the full height, rounded with the card's corners
    // on the outside, the content moved right by as much (set the padding first). Set once; an
    // empty source draws none. The bar is a child named "cardAccent" kept above the content.
    void setAccentBar(ColorSource colour);

    void setAccent(std::optional<QColor> accent);
    // The accent read from `source` at paint time, so that it follows the theme of the page the
    // card stands in and later theme changes; replaces a fixed accent (an empty source clears it).
    void setAccentSource(ColorSource source);
    [[nodiscard]] std::optional<QColor> accent() const;
    void setElevation(ElegantElevation elevation);
    [[nodiscard]] ElegantElevation elevation() const { return m_elevation; }
    // One radius for all corners; hides the surface's per-corner form so the shadow follows.
    void setRadius(double radius);
    [[nodiscard]] double radius() const { return m_radius; }

    // The box as painted for `context` (unscaled logical measures): fill, border, radius and the
    // shadow list of the elevation.
    [[nodiscard]] static BoxDecoration decorationFor(const QWidget* context,
                                                     const std::optional<QColor>& accent,
                                                     ElegantElevation elevation, double radius);
    // The box of a card in `style` for `context` (unscaled logical measures).
    [[nodiscard]] static BoxDecoration decorationFor(const QWidget* context,
                                                     const CardStyle& style);
    [[nodiscard]] BoxDecoration decoration() const;

protected:
    void paintBackground(QPainter& painter, const QPainterPath& outline) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QVBoxLayout* m_body = nullptr;
    QPointer<QWidget> m_child;
    std::optional<QColor> m_accent;
    ColorSource m_accentSource;
    ElegantElevation m_elevation = ElegantElevation::standard;
    double m_radius = kDefaultRadius;
    const CardStyle* m_style = nullptr;
    QPointer<ShadowUnderlay> m_shadow;
    QPointer<DecoratedTapSurface> m_accentBar;
};
