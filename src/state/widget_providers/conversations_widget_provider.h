#pragma once

#include "services/widget_provider.h"

// The "conversations" card. Stand-in: identity and a fixed priority; its data, layout and
// real priority belong to the dashboard engine.
class ConversationsWidgetProvider final : public WidgetProvider {
public:
    [[nodiscard]] QString moduleId() const override { return QStringLiteral("conversations"); }
    [[nodiscard]] int priority() const override { return 10; }
};
