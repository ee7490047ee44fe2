#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "today_briefing" card. Stand-in: its identity, priority and title; its own reading of the module
// comes with the card's builder.
class TodayBriefingWidgetProvider final : public StandInWidgetProvider {
public:
    TodayBriefingWidgetProvider()
        : StandInWidgetProvider(QStringLiteral("today_briefing"), 11, QStringLiteral("TodayBriefingProvider"),
                                QStringLiteral("today_briefing"), QStringLiteral("Today"))
    {
    }
};
