#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "engagement_queue" card. Stand-in: its identity, priority and title; its own reading of the module
// comes with the card's builder.
class EngagementQueueWidgetProvider final : public StandInWidgetProvider {
public:
    EngagementQueueWidgetProvider()
        : StandInWidgetProvider(QStringLiteral("engagement_queue"), 30, QStringLiteral("EngagementQueueProvider"),
                                QStringLiteral("engagement_queue"), QStringLiteral("Public Comments"))
    {
    }
};
