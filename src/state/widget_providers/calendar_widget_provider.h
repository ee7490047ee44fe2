#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "calendar" card. Stand-in: its identity, priority and title; its own reading of the module
// comes with the card's builder.
class CalendarWidgetProvider final : public StandInWidgetProvider {
public:
    CalendarWidgetProvider()
        : StandInWidgetProvider(QStringLiteral("calendar"), 9, QStringLiteral("CalendarProvider"),
                                QStringLiteral("calendar_upcoming"), QStringLiteral("Upcoming Events"))
    {
    }
};
