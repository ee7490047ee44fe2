#pragma once

#include "theme/ui/shell/shell_glyph.h"
#include "theme/ui/shell/top_bar_asset_button.h"

#include <functional>

// A top-bar button drawing a ShellGlyph at 18 instead of an icon asset; otherwise the look and
// behaviour of TopBarAssetButton.
class ShellGlyphButton final : public TopBarAssetButton {
    Q_OBJECT
public:
    static constexpr double kGlyphSize = 18;

    // `onPressed` may delete the button.
    ShellGlyphButton(ShellGlyph glyph, const QString& name, std::function<void()> onPressed,
                     QWidget* parent = nullptr);

    void setGlyph(ShellGlyph glyph, const QString& name);
    [[nodiscard]] ShellGlyph glyph() const { return m_glyph; }

protected:
    void paintIcon(QPainter& painter, const QRectF& box, const QColor& color) const override;

private:
    ShellGlyph m_glyph;
};
