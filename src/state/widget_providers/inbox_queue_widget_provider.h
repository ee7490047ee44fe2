#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "inbox_queue" card. Stand-in: its identity, priority and title; its own reading of the module
// comes with the card's builder.
class InboxQueueWidgetProvider final : public StandInWidgetProvider {
public:
    InboxQueueWidgetProvider()
        : StandInWidgetProvider(QStringLiteral("inbox_queue"), 33, QStringLiteral("InboxQueueProvider"),
                                QStringLiteral("inbox_queue"), QStringLiteral("Inbox queue"))
    {
    }
};
