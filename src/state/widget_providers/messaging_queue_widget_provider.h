#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "messaging_queue" card: how many direct messages have proposed replies.
class MessagingQueueWidgetProvider final : public ReplyQueueWidgetProvider {
public:
    MessagingQueueWidgetProvider();
};
