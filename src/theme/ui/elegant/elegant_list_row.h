#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// One navigation row of an ElegantListSectionCard. `trailing` is handed to the row that shows
// it, which takes ownership; give each record its own widget.
struct ElegantListRow {
    QString iconAsset;
    QString label;
    QWidget* trailing = nullptr;
    bool showDot = false;
    // The accent 0xFFD97548 when absent.
    std::optional<QColor> dotColor;
    std::function<void()> onTap;
};
