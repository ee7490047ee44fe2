#pragma once

#include "theme/box_decoration.h"
#include "theme/keld_palette.h"
#include "theme/text_style.h"
#include "theme/ui/design_button.h"

#include <QColor>
#include <QMarginsF>
#include <QPointer>

#include <functional>
#include <optional>

class QHBoxLayout;

// The flat button of secondary and inline actions: padding (16×8 by default) around a child
// that styles itself, on a fill with corner radius 4 that is transparent at rest, hoverColor
// while hovered and pressedColor while pressed. Fill changes are immediate.
//
// Enabled exactly while an onPressed callback is set; a completed tap (click, or Enter/Space
// while it has keyboard focus) calls it and emits clicked(). Disabled, it never shows a fill and
// ignores the pointer. It takes focus from Tab only, never from a click.
class TextActionButton final : public DesignButton {
    Q_OBJECT
public:
    using ColorSource = std::function<QColor(const QWidget*)>;

    static constexpr QMarginsF kDefaultPadding{16, 8, 16, 8};
    static constexpr double kDefaultRadius = 4;
    // brandSecondary at alpha 38 and brandPrimary at alpha 26.
    static constexpr QRgb kDefaultPressedColor = KeldPalette::alpha(KeldPalette::violet800, 0x26);
    static constexpr QRgb kDefaultHoverColor = KeldPalette::alpha(KeldPalette::indigo700, 0x1A);

    // Takes ownership of `child`, which should not take the pointer itself (it is made
    // transparent to the mouse so that presses reach the button). Give the button an
    // accessible name or a text(): the child is not read out.
    explicit TextActionButton(QWidget* child, std::function<void()> onPressed = {},
                              QWidget* parent = nullptr);
    // A label in `style` coloured by `color` (txtPrimary when empty): the caller's own styling.
    TextActionButton(const QString& text, const TextStyle& style, ColorSource color,
                     std::function<void()> onPressed = {}, QWidget* parent = nullptr);

    // An empty callback disables the button. The callback may delete the button.
    void setOnPressed(std::function<void()> onPressed);
    void setPadding(const QMarginsF& padding);
    [[nodiscard]] QMarginsF padding() const { return m_padding; }
    // Each may be set alone; an absent one keeps its default.
    void setPressedColor(std::optional<QColor> color);
    void setHoverColor(std::optional<QColor> color);
    void setRadius(const CornerRadii& radius);
    [[nodiscard]] CornerRadii radius() const { return m_radius; }

    [[nodiscard]] QWidget* child() const { return m_child; }
    // The fill painted now: transparent, the hover colour or the pressed colour.
    [[nodiscard]] QColor currentFill() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void applyMetrics() override;

private:
    QPointer<QWidget> m_child;
    QHBoxLayout* m_layout = nullptr;
    QMarginsF m_padding = kDefaultPadding;
    std::optional<QColor> m_pressedColor;
    std::optional<QColor> m_hoverColor;
    CornerRadii m_radius = CornerRadii::all(kDefaultRadius);
};
