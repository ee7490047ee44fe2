#include "widgets/home_v2/tile_parts.h"

#include "theme/app_icons.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/line_icon_view.h"

#include <QEasingCurve>
#include <QVariantAnimation>

namespace TileParts {

Colour fixed(QColor colour)
{
    return [colour](const QWidget*) { return colour; };
}

Colour faded(Colour base, double opacity)
{
    return [base, opacity](const QWidget* w) {
        QColor c = base(w);
        c.setAlphaF(c.alphaF() * opacity);
        return c;
    };
}

StyledTextLabel* text(const QString& value, const TextStyle& style, Colour colour, bool wrap)
{
    auto* label = new StyledTextLabel(value, style, std::move(colour));
    label->setWordWrap(wrap);
    if (!wrap) {
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    return label;
}

StyledTextLabel* fitted(const QString& value, const TextStyle& style, Colour colour)
{
    auto* label = new StyledTextLabel(value, style, std::move(colour));
    label->setWordWrap(false);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

void pad(QWidget* owner, QLayout* layout, double left, double top, double right, double bottom)
{
    if (auto* surface = qobject_cast<InkTapSurface*>(owner)) {
        surface->setPadding(QMarginsF(left, top, right, bottom));
        return;
    }
    layout->setContentsMargins(ZoomScope::pxi(owner, left), ZoomScope::pxi(owner, top),
                               ZoomScope::pxi(owner, right), ZoomScope::pxi(owner, bottom));
}

QHBoxLayout* row(QWidget* owner, double left, double top, double right, double bottom,
                 double spacing)
{
    auto* layout = new QHBoxLayout(owner);
    pad(owner, layout, left, top, right, bottom);
    layout->setSpacing(ZoomScope::pxi(owner, spacing));
    return layout;
}

QVBoxLayout* column(QWidget* owner, double left, double top, double right, double bottom,
                    double spacing)
{
    auto* layout = new QVBoxLayout(owner);
    pad(owner, layout, left, top, right, bottom);
    layout->setSpacing(ZoomScope::pxi(owner, spacing));
    return layout;
}

// A block filled with one colour (and an optional bottom hairline or outline).

PaintBox* dot(Colour colour)
{
    return new PaintBox(QSizeF(6, 6), [colour](QPainter& p, const QRectF& r, const QWidget* w) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour(w));
        p.drawEllipse(r);
    });
}

PaintedPressable* pressable(const QString& name, QSizeF logical, PaintedPressable::Painter paint,
                            std::function<void()> onTap)
{
    auto* button = new PaintedPressable(std::move(paint));
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setFixedSize(ZoomScope::pxi(button, logical.width()),
                         ZoomScope::pxi(button, logical.height()));
    button->setCursor(Qt::PointingHandCursor);
    QObject::connect(button, &PaintedPressable::tapped, button, std::move(onTap));
    return button;
}

QWidget* iconBox(const HomeWidget& card, double padding)
{
    const QColor accent = QColor::fromRgba(card.color());
    auto* box = new FilledBlock(
        [accent](const QWidget* w) { return AppTheme::accentBgTint(w, accent); }, {}, 8);
    auto* layout = row(box, padding, padding, padding, padding);
    const Colour tint = [accent](const QWidget* w) { return AppTheme::accentText(w, accent); };
    if (card.iconAsset() && !card.iconAsset()->isEmpty()) {
        layout->addWidget(new AssetIconView(*card.iconAsset(), 24, tint));
    } else {
        // Every card glyph lies in the font's private-use block; anything else has no drawing.
        const char32_t glyph = card.icon();
        const std::optional<AppIcon> icon =
            glyph <= 0xFFFF ? AppIcons::byCodePoint(static_cast<char16_t>(glyph)) : std::nullopt;
        layout->addWidget(new LineIconView(icon.value_or(AppIcons::circleDot), 24, tint));
    }
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

PaintedPressable* chevron(const QString& name, bool open, std::function<void()> onTap)
{
    return pressable(
        name, QSizeF(26, 26),
        [open](QPainter& p, const PaintedPressable* w) {
            p.setRenderHint(QPainter::Antialiasing);
            w->paintWash(p, w->rect(), ZoomScope::px(w, 6));
            AppIcons::paint(p, QRectF(w->rect()).adjusted(4, 4, -4, -4),
                            open ? AppIcons::chevronUp : AppIcons::chevronDown,
                            AppTheme::txtTertiary(w));
            w->paintFocusRing(p, w->rect(), ZoomScope::px(w, 6));
        },
        std::move(onTap));
}

} // namespace TileParts
