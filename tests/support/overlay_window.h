#pragma once

#include "theme/ui/overlay_host.h"

#include <QSize>
#include <QTest>
#include <QWidget>

// A shown window whose root overlay holds `page`; the caller owns the returned host. Null when
// the window was not exposed.
inline OverlayHost* openOverlayWindow(QWidget* page, QSize size)
{
    auto* host = new OverlayHost;
    host->setPage(page);
    host->resize(size);
    host->show();
    if (!QTest::qWaitForWindowExposed(host)) {
        delete host;
        return nullptr;
    }
    return host;
}
