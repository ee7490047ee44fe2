#pragma once

#include "services/widget_provider.h"

// The "tasks" card. Stand-in: identity and a fixed priority; its data, layout and
// real priority belong to the dashboard engine.
class TaskWidgetProvider final : public WidgetProvider {
public:
    [[nodiscard]] QString moduleId() const override { return QStringLiteral("tasks"); }
    [[nodiscard]] int priority() const override { return 10; }
};
