#pragma once

#include "theme/keld_palette.h"
#include "theme/ui/elegant/elegant_list_row.h"
#include "theme/ui/ink_tap_surface.h"

// The control of one ElegantListRow: padding 16 around the icon asset (20, txtSecondary at 0.8),
// 14 of space, the label (16, weight 500, at most two lines) filling the row, the dot (8, with
// 10 after it) when asked for, the trailing control and 8 after it when given, and a chevron
// (18, txtSecondary at 0.35); a tap runs the row's onTap.
class ElegantListRowTile final : public InkTapSurface {
    Q_OBJECT
public:
    static constexpr QRgb kDefaultDotColor = KeldPalette::terracotta500;

    explicit ElegantListRowTile(const ElegantListRow& row, QWidget* parent = nullptr);

    // The dot, else null.
    [[nodiscard]] QWidget* dot() const { return m_dot; }

private:
    QWidget* m_dot = nullptr;
};
