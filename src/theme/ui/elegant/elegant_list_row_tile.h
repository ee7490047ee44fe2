#pragma once

#include "theme/control_styles.h"
#include "theme/ui/elegant/elegant_list_row.h"
#include "theme/ui/ink_tap_surface.h"

// The control of one ElegantListRow, drawn from a list row record (ListRowStyles::standard):
// padding 16 around the icon asset (20, txtSecondary at 0.8), 14 of space, the label (16, weight
// 500, at most two lines) filling the row, the dot (8, the accent unless the row gives a colour,
// with 10 after it) when asked for, the trailing control and 8 after it when given, and a
// chevron (18, txtSecondary at 0.35); a tap runs the row's onTap. Colours are read at paint time.
class ElegantListRowTile final : public InkTapSurface {
    Q_OBJECT
public:
    explicit ElegantListRowTile(const ElegantListRow& row, QWidget* parent = nullptr,
                                const ListRowStyle& style = ListRowStyles::standard);

    // The dot, else null.
    [[nodiscard]] QWidget* dot() const { return m_dot; }

private:
    QWidget* m_dot = nullptr;
};
