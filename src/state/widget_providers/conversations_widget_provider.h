#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "conversations" card. Stand-in: its identity, priority and title; its own reading of the module
// comes with the card's builder.
class ConversationsWidgetProvider final : public StandInWidgetProvider {
public:
    ConversationsWidgetProvider()
        : StandInWidgetProvider(QStringLiteral("conversations"), 9, QStringLiteral("ConversationsProvider"),
                                QStringLiteral("conversations_new"), QStringLiteral("Important Developments"))
    {
    }
};
