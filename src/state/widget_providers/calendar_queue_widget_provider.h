#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "calendar_queue" card. Stand-in: its identity, priority and title; its own reading of the module
// comes with the card's builder.
class CalendarQueueWidgetProvider final : public StandInWidgetProvider {
public:
    CalendarQueueWidgetProvider()
        : StandInWidgetProvider(QStringLiteral("calendar_queue"), 12, QStringLiteral("CalendarQueueProvider"),
                                QStringLiteral("calendar_queue"), QStringLiteral("Calendar decisions"))
    {
    }
};
