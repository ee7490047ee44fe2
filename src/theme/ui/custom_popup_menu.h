#pragma once

#include "theme/app_icons.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QVariant>

#include <qcorotask.h>

#include <optional>

class QWidget;

// One entry of the context menu; `value` is what show() resolves to when it is chosen.
struct CustomPopupItem {
    QVariant value;
    std::optional<AppIcon> icon;
    QString label;
    QColor iconColor;
    QColor textColor;
};

// The small context menu opened at a pointer position (a secondary click), awaited like a
// dialog.
class CustomPopupMenu final {
public:
    CustomPopupMenu() = delete;

    static constexpr double kWidth = 180;
    static constexpr double kItemHeight = 40;
    static constexpr double kVerticalPadding = 6;
    static constexpr double kEdgeMargin = 8;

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
