#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "vendor_health" card. Stand-in: its identity, priority and title; its own reading of the module
// comes with the card's builder.
class VendorHealthWidgetProvider final : public StandInWidgetProvider {
public:
    VendorHealthWidgetProvider()
        : StandInWidgetProvider(QStringLiteral("vendor_health"), 7, QStringLiteral("VendorHealthWidgetProvider"),
                                QStringLiteral("vendor_health"), QStringLiteral("Vendor Health"))
    {
    }
};
