#pragma once

#include "theme/app_icons.h"

#include <QColor>
#include <QString>
#include <QVariant>

#include <optional>

// One entry of the context menu; `value` is what CustomPopupMenu::show() resolves to when it is
// chosen.
struct CustomPopupItem {
    QVariant value;
    std::optional<AppIcon> icon;
    QString label;
    QColor iconColor;
    QColor textColor;
};

// The context menu's metrics, shared by the menu and its body.
struct CustomPopupMetrics {
    static constexpr double kWidth = 180;
    static constexpr double kItemHeight = 40;
    static constexpr double kVerticalPadding = 6;
    static constexpr double kEdgeMargin = 8;
};
