#pragma once

#include "theme/ui/decorated_tap_surface.h"

#include <optional>

class StyledTextLabel;

// One row of a side menu: the 16-pixel icon, a 12 gap, the label on one line and, after an 8
// gap, the entry's trailing control or else its count badge. Selected: accent icon, primary
// label of weight 500 and a 10 % accent fill; hovered while unselected: the card colour; radius
// 6, padding 12 by 8. A tap (pointer, Enter or Space) runs `onTap`; the label is the accessible
// name.
class MenuItemTile final : public DecoratedTapSurface {
    Q_OBJECT
public:
    static constexpr double kIconSize = 16;
    static constexpr double kSelectedFill = 0.10;

    // `trailing`: taken over; null for none. `count`: shown when there is no trailing control.
    MenuItemTile(const QString& label, const QString& iconPath, bool selected, QWidget* trailing,
                 std::optional<qint64> count, std::function<void()> onTap,
                 QWidget* parent = nullptr);

    [[nodiscard]] QString label() const;
    [[nodiscard]] bool isSelected() const { return m_selected; }
    // The badge, or null.
    [[nodiscard]] QWidget* countChip() const { return m_chip; }
    [[nodiscard]] QWidget* trailing() const { return m_trailing; }

private:
    bool m_selected;
    StyledTextLabel* m_label = nullptr;
    QWidget* m_chip = nullptr;
    QWidget* m_trailing = nullptr;
};
