#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "engagement_queue" card: how many public comments have proposed replies.
class EngagementQueueWidgetProvider final : public ReplyQueueWidgetProvider {
public:
    EngagementQueueWidgetProvider();
};
