#pragma once

#include "theme/ui/custom_popup_item.h"

#include <QList>
#include <QPoint>
#include <QSize>
#include <QVariant>

#include <qcorotask.h>

#include <optional>

class QWidget;

// The small context menu opened at a pointer position (a secondary click), awaited like a
// dialog.
class CustomPopupMenu final {
public:
    CustomPopupMenu() = delete;

    static constexpr double kWidth = CustomPopupMetrics::kWidth;
    static constexpr double kItemHeight = CustomPopupMetrics::kItemHeight;
    static constexpr double kVerticalPadding = CustomPopupMetrics::kVerticalPadding;
    static constexpr double kEdgeMargin = CustomPopupMetrics::kEdgeMargin;

    // Opens the menu at `globalPosition` in the popup layer of the window around `context`,
    // over a transparent barrier. Resolves to the chosen entry's value, or to nothing when the
    // menu was closed without a choice (a press outside, Escape, the window going away) or when
    // `context` is not inside an overlay host.
    static QCoro::Task<std::optional<QVariant>> show(QWidget* context, QList<CustomPopupItem> items,
                                                     QPoint globalPosition);

    // The menu's top-left for a wanted one in window coordinates: moved left to end 8 inside
    // the right edge, up to end 8 above the bottom (estimating 40 per entry plus 12), and at
    // least 8 from the left and top.
    [[nodiscard]] static QPoint position(QPoint wanted, QSize window, int itemCount,
                                         double scale = 1.0);
};
