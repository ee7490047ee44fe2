#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "messaging_queue" card. Stand-in: its identity, priority and title; its own reading of the module
// comes with the card's builder.
class MessagingQueueWidgetProvider final : public StandInWidgetProvider {
public:
    MessagingQueueWidgetProvider()
        : StandInWidgetProvider(QStringLiteral("messaging_queue"), 31, QStringLiteral("MessagingQueueProvider"),
                                QStringLiteral("messaging_queue"), QStringLiteral("Direct Messages"))
    {
    }
};
