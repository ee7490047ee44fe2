#include "theme/ui/shell/menu_item_tile.h"

#include "theme/ui/accessible_role.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/shell/menu_count_chip.h"
#include "theme/ui/styled_text_label.h"

#include <QBoxLayout>

namespace {
constexpr double kMenuItemTileRadius = 6;

BoxDecoration decorationOf(const QWidget* tile, bool selected)
{
    BoxDecoration box;
    box.radius = CornerRadii::all(kMenuItemTileRadius);
    const auto* surface = static_cast<const InkTapSurface*>(tile);
    if (selected) {
        box.fill = AppTheme::withOpacity(AppTheme::accent, MenuItemTile::kSelectedFill);
    } else if (surface->isHovered()) {
        box.fill = AppTheme::bgCard(tile);
    } else {
        box.fill = Qt::transparent;
    }
    return box;
}
} // namespace

MenuItemTile::MenuItemTile(const QString& label, const QString& iconPath, bool selected,
                           QWidget* trailing, std::optional<qint64> count,
                           std::function<void()> onTap, QWidget* parent)
    : DecoratedTapSurface(
          Qt::Horizontal, QMarginsF(12, 8, 12, 8),
          [selected](const QWidget* w) { return decorationOf(w, selected); }, parent)
    , m_selected(selected)
{
    AccessibleRole::set(this, QAccessible::MenuItem);
    AccessibleRole::setSelected(this, selected);
    setObjectName(QStringLiteral("MenuItemTile"));
    setAccessibleName(label);
    setRadius(CornerRadii::all(kMenuItemTileRadius));
    setHoverWash(false);
    setOnTap(std::move(onTap));
    connect(this, &InkTapSurface::hoveredChanged, this, qOverload<>(&QWidget::update));

    QBoxLayout* row = box();
    row->setSpacing(0);
    row->addWidget(new AssetIconView(iconPath, kIconSize, [selected](const QWidget* w) {
        return selected ? AppTheme::color(AppTheme::accent) : AppTheme::txtSecondary(w);
    }));
    row->addWidget(new ScaledGap(0, 12));
    m_label = new StyledTextLabel(
        label, selected ? TextStyles::menuLabel.withWeight(500) : TextStyles::menuLabel,
        [selected](const QWidget* w) {
            return selected ? AppTheme::txtPrimary(w) : AppTheme::txtSecondary(w);
        });
    m_label->setWordWrap(false);
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_label, 1);
    if (trailing) {
        m_trailing = trailing;
        row->addWidget(new ScaledGap(0, 8));
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    } else if (count) {
        m_chip = new MenuCountChip(*count);
        row->addWidget(new ScaledGap(0, 8));
        row->addWidget(m_chip, 0, Qt::AlignVCenter);
    }
}

QString MenuItemTile::label() const
{
    return m_label->text();
}
