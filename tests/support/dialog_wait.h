#pragma once

#include "theme/ui/elegant/elegant_dialog_surface.h"

#include <QTest>
#include <QWidget>

// The shown dialog surface under `host`, waited for up to `timeoutMs`; null when none appeared.
inline ElegantDialogSurface* waitForShownDialog(QWidget* host, int timeoutMs = 2000)
{
    ElegantDialogSurface* shown = nullptr;
    [[maybe_unused]] const bool appeared = QTest::qWaitFor(
        [host, &shown] {
            auto* surface = host->findChild<ElegantDialogSurface*>();
            shown = surface && surface->isVisible() ? surface : nullptr;
            return shown != nullptr;
        },
        timeoutMs);
    return shown;
}
