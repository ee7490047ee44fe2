#pragma once

#include "theme/ui/elegant_popup_menu.h"

#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QTest>
#include <QWidget>

// Presses `button` and waits up to `timeoutMs` for the popup menu it opens under `host`; null
// when none appeared.
inline ElegantPopupMenu* pressForPopup(QWidget* button, QWidget* host, int timeoutMs = 2000)
{
    QTest::mouseClick(button, Qt::LeftButton);
    ElegantPopupMenu* shown = nullptr;
    [[maybe_unused]] const bool appeared = QTest::qWaitFor(
        [host, &shown] { return (shown = host->findChild<ElegantPopupMenu*>()) != nullptr; },
        timeoutMs);
    return shown;
}

// The labels of the menu's rows, in order.
inline QStringList popupLabels(const ElegantPopupMenu* menu)
{
    QStringList labels;
    for (const ElegantPopupItem& item : menu->items()) {
        labels.append(item.label);
    }
    return labels;
}

// The menu's card, inside its shadow, in `host`'s coordinates.
inline QRect popupCardIn(const ElegantPopupMenu* menu, const QWidget* host)
{
    return QRect(menu->mapTo(host, QPoint(0, 0)), menu->size())
        .marginsRemoved(menu->shadowMargins());
}
// `widget`'s rectangle in `host`'s coordinates.
inline QRect rectIn(const QWidget* widget, const QWidget* host)
{
    return {widget->mapTo(host, QPoint(0, 0)), widget->size()};
}
