#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "sm_activity" card. Stand-in: its identity, priority and title; its own reading of the module
// comes with the card's builder.
class SmActivityWidgetProvider final : public StandInWidgetProvider {
public:
    SmActivityWidgetProvider()
        : StandInWidgetProvider(QStringLiteral("sm_activity"), 9, QStringLiteral("SmActivityProvider"),
                                QStringLiteral("sm_activity_recent"), QStringLiteral("Your SM Activity"))
    {
    }
};
