#pragma once

#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/overlay_host.h"

#include <QVBoxLayout>
#include <QWidget>

namespace FormControlsTest {

// A shown window with an overlay host whose page holds `control` at (20, 20).
struct Stage {
    QWidget window;
    OverlayHost* host = nullptr;

    explicit Stage(QWidget* control)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        host = new OverlayHost;
        layout->addWidget(host);
        auto* page = new QWidget;
        control->setParent(page);
        control->move(20, 20);
        control->resize(control->sizeHint());
        host->setPage(page);
        window.resize(800, 600);
        window.show();
    }
    // The menu open on the popup layer, else null.
    [[nodiscard]] ElegantPopupMenu* menu() const
    {
        OverlayHost::Entry* entry = host->topEntry(OverlayHost::Layer::popup);
        return entry ? qobject_cast<ElegantPopupMenu*>(entry->content()) : nullptr;
    }
};

} // namespace FormControlsTest
