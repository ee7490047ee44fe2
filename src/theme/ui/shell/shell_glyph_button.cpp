#include "theme/ui/shell/shell_glyph_button.h"

ShellGlyphButton::ShellGlyphButton(ShellGlyph glyph, const QString& name,
                                   std::function<void()> onPressed, QWidget* parent)
    : TopBarAssetButton(QString(), kGlyphSize, name, std::move(onPressed), parent)
    , m_glyph(glyph)
{
}

void ShellGlyphButton::setGlyph(ShellGlyph glyph, const QString& name)
{
    m_glyph = glyph;
    setName(name);
    update();
}

void ShellGlyphButton::paintIcon(QPainter& painter, const QRectF& box, const QColor& color) const
{
    paintShellGlyph(painter, box, m_glyph, color);
}
