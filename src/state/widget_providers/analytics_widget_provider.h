#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "analytics" card. Stand-in: its identity, priority and title; its own reading of the module
// comes with the card's builder.
class AnalyticsWidgetProvider final : public StandInWidgetProvider {
public:
    AnalyticsWidgetProvider()
        : StandInWidgetProvider(QStringLiteral("analytics"), 10, QStringLiteral("AnalyticsProvider"),
                                QStringLiteral("analytics_engagement"), QStringLiteral("Social Media Analytics"))
    {
    }
};
