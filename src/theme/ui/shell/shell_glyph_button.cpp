#include "theme/ui/shell/shell_glyph_button.h"

#include "theme/app_theme.h"
#include "theme/ui/rounded_path.h"
#include "theme/zoom_scope.h"

#include <QPainter>

ShellGlyphButton::ShellGlyphButton(ShellGlyph glyph, const QString& name,
                                   std::function<void()> onPressed, QWidget* parent)
    : DesignButton(parent)
    , m_glyph(glyph)
{
    setGlyph(glyph, name);
    setPressedCallback(std::move(onPressed));
    applyMetrics();
}

void ShellGlyphButton::setGlyph(ShellGlyph glyph, const QString& name)
{
    m_glyph = glyph;
    setAccessibleName(name);
    setToolTip(name);
    update();
}

QSize ShellGlyphButton::sizeHint() const
{
    const int side = ZoomScope::pxi(this, kSize);
    return {side, side};
}

void ShellGlyphButton::applyMetrics()
{
    setFixedSize(sizeHint());
}

void ShellGlyphButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    const double radius = ZoomScope::px(this, kRadius);
    if (isEnabled() && (isHovered() || isDown())) {
        const QPainterPath path = roundedRectPath(box, CornerRadii::all(radius));
        painter.fillPath(path, AppTheme::bgCard(this));
        if (isDown()) {
            painter.fillPath(path, AppTheme::subtleOverlay(this, 0.04));
        }
    }
    const double side = ZoomScope::px(this, kGlyphSize);
    const QRectF glyphBox((box.width() - side) / 2, (box.height() - side) / 2, side, side);
    paintShellGlyph(painter, glyphBox, m_glyph, AppTheme::txtSecondary(this));
    if (showsFocusRing()) {
        paintFocusRing(painter, box, CornerRadii::all(radius), false);
    }
}
