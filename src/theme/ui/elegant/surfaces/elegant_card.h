#pragma once

#include "theme/box_decoration.h"
#include "theme/ui/elegant/surfaces/elegant_elevation.h"

#include <QMarginsF>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;
class InkRipple;
class ShadowUnderlay;

// The shared card surface: fill bgCard, rounded corners (radius 6), the shadow of its elevation
// (standard by default) painted outside the box, and padding (16 on every side) around the
// child. With an accent the box gets a 1-wide border in the accent at opacity 0.28 (the opacity
// replaces the accent's own alpha); without one it has no border.
//
// Without an onTap callback the card takes no input: presses reach the widgets beneath it. With
// one it is a button: hover and press washes, an ink ripple clipped to the rounded corners, a
// focus ring for keyboard focus, Enter or Space to activate, and onTap plus tapped() on a
// completed tap. The card does not clip its child. All measures are logical pixels scaled by the
// surrounding ZoomScope.
class ElegantCard : public QWidget {
    Q_OBJECT
public:
    static constexpr double kDefaultPadding = 16;
    static constexpr double kDefaultRadius = 6;
    static constexpr double kAccentBorderOpacity = 0.28;

    // Takes ownership of `child` (may be null: add widgets through bodyLayout()).
    explicit ElegantCard(QWidget* child = nullptr, QWidget* parent = nullptr);
    ~ElegantCard() override;

    // Replaces (and deletes) the previous child; takes ownership. Further widgets may be added
    // below it through bodyLayout().
    void setChild(QWidget* child);
    [[nodiscard]] QWidget* child() const { return m_child; }
    // The column inside the padding that holds the child.
    [[nodiscard]] QVBoxLayout* bodyLayout() const { return m_body; }

    void setPadding(const QMarginsF& padding);
    [[nodiscard]] QMarginsF padding() const { return m_padding; }
    void setAccent(std::optional<QColor> accent);
    [[nodiscard]] std::optional<QColor> accent() const { return m_accent; }
    void setElevation(ElegantElevation elevation);
    [[nodiscard]] ElegantElevation elevation() const { return m_elevation; }
    void setRadius(double radius);
    [[nodiscard]] double radius() const { return m_radius; }
    // A callback makes the card tappable; an empty one makes it inert again. The callback may
    // delete the card.
    void setOnTap(std::function<void()> onTap);
    [[nodiscard]] bool isTappable() const { return bool(m_onTap); }

    // The box as painted for `context` (unscaled logical measures): fill, border, radius and the
    // shadow list of the elevation.
    [[nodiscard]] static BoxDecoration decorationFor(const QWidget* context,
                                                     const std::optional<QColor>& accent,
                                                     ElegantElevation elevation, double radius);
    [[nodiscard]] BoxDecoration decoration() const;
    // True while an ink ripple is running.
    [[nodiscard]] bool isRippling() const;

Q_SIGNALS:
    void tapped();

protected:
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
    void applyMetrics();
    void activate();
    [[nodiscard]] BoxDecoration scaledDecoration() const;

    QVBoxLayout* m_body = nullptr;
    QPointer<QWidget> m_child;
    QMarginsF m_padding{kDefaultPadding, kDefaultPadding, kDefaultPadding, kDefaultPadding};
    std::optional<QColor> m_accent;
    ElegantElevation m_elevation = ElegantElevation::standard;
    double m_radius = kDefaultRadius;
    std::function<void()> m_onTap;
    QPointer<ShadowUnderlay> m_shadow;

    bool m_hovered = false;
    bool m_pressed = false;
    bool m_keyboardFocus = false;
    InkRipple* m_ripple = nullptr;
};
