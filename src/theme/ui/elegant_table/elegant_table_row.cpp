#include "theme/ui/elegant_table/elegant_table_row.h"

#include "theme/ui/accessible_role.h"

#include "theme/app_theme.h"
#include "theme/keld_palette.h"

#include <QPainter>
#include <QPainterPath>

ElegantTableRow::ElegantTableRow(bool odd, const QString& label, std::function<void()> onTap,
                                 QWidget* parent)
    : InkTapSurface(parent)
    , m_odd(odd)
{
    AccessibleRole::set(this, QAccessible::ListItem);
    setHoverWash(false);
    setOnTap(std::move(onTap));
    setAccessibleName(label);
    connect(this, &InkTapSurface::hoveredChanged, this, [this] { update(); });
}

QColor ElegantTableRow::background() const
{
    if (isHovered()) {
        return AppTheme::subtleOverlay(this, kHoverOpacity);
    }
    if (m_odd) {
        return AppTheme::withOpacity(KeldPalette::black, kZebraOpacity);
    }
    return Qt::transparent;
}

void ElegantTableRow::paintBackground(QPainter& painter, const QPainterPath& outline)
{
    const QColor fill = background();
    if (fill.alpha() > 0) {
        painter.fillPath(outline, fill);
    }
}
