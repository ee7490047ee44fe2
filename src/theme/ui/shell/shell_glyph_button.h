#pragma once

#include "theme/ui/design_button.h"
#include "theme/ui/shell/shell_glyph.h"

#include <functional>

// A top-bar icon button drawing a ShellGlyph: 32 × 32, the glyph at 18 in the secondary text
// colour, the card colour while hovered and a faint wash while pressed, corners rounded by 6.
// The tooltip is the accessible name. Measures scale with the zoom.
class ShellGlyphButton final : public DesignButton {
    Q_OBJECT
public:
    static constexpr double kSize = 32;
    static constexpr double kGlyphSize = 18;
    static constexpr double kRadius = 6;

    // `onPressed` may delete the button.
    ShellGlyphButton(ShellGlyph glyph, const QString& name, std::function<void()> onPressed,
                     QWidget* parent = nullptr);

    void setGlyph(ShellGlyph glyph, const QString& name);
    [[nodiscard]] ShellGlyph glyph() const { return m_glyph; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void applyMetrics() override;

private:
    ShellGlyph m_glyph;
};
