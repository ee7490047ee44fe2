#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "invoices" card. Stand-in: its identity, priority and title; its own reading of the module
// comes with the card's builder.
class InvoicesWidgetProvider final : public StandInWidgetProvider {
public:
    InvoicesWidgetProvider()
        : StandInWidgetProvider(QStringLiteral("invoices"), 34, QStringLiteral("InvoicesWidgetProvider"),
                                QStringLiteral("invoices"), QStringLiteral("Invoices"))
    {
    }
};
