#pragma once

#include "services/widget_provider.h"

// The "messaging_queue" card. Stand-in: identity and a fixed priority; its data, layout and
// real priority belong to the dashboard engine.
class MessagingQueueWidgetProvider final : public WidgetProvider {
public:
    [[nodiscard]] QString moduleId() const override { return QStringLiteral("messaging_queue"); }
    [[nodiscard]] int priority() const override { return 10; }
};
