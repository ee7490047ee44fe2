#pragma once

#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/overlay_host.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

#include <functional>

// Clicks `control` once it is laid out, runs `sameTurn` (which may delete the control and its
// page: the menu closes only on the next turn), then clicks row `row` of the menu the control
// opened in `host`'s popup layer. True once that menu has closed; false when none opened.
inline bool chooseFromMenuOf(OverlayHost* host, QWidget* control, int row,
                             const std::function<void()>& sameTurn = {})
{
    if (!QTest::qWaitFor(
            [control] { return control->isVisible() && !control->size().isEmpty(); })) {
        return false;
    }
    QTest::mouseClick(control, Qt::LeftButton);
    OverlayHost::Entry* entry = host->topEntry(OverlayHost::Layer::popup);
    const QPointer<ElegantPopupMenu> menu =
        entry ? qobject_cast<ElegantPopupMenu*>(entry->content()) : nullptr;
    if (!menu || row >= menu->rowCount()) {
        return false;
    }
    if (sameTurn) {
        sameTurn();
    }
    if (!menu) {
        return false;
    }
    QTest::mouseClick(menu->rowWidget(row), Qt::LeftButton);
    return QTest::qWaitFor([host] { return !host->topEntry(OverlayHost::Layer::popup); });
}
