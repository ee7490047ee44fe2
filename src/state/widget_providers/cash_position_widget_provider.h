#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "cash_position" card. Stand-in: its identity, priority and title; its own reading of the module
// comes with the card's builder.
class CashPositionWidgetProvider final : public StandInWidgetProvider {
public:
    CashPositionWidgetProvider()
        : StandInWidgetProvider(QStringLiteral("cash_position"), 12, QStringLiteral("CashPositionWidgetProvider"),
                                QStringLiteral("cash_position"), QStringLiteral("Cash Position"))
    {
    }
};
