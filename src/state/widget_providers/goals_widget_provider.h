#pragma once

#include "services/widget_provider.h"

// The "goals" card. Stand-in: identity and a fixed priority; its data, layout and
// real priority belong to the dashboard engine.
class GoalsWidgetProvider final : public WidgetProvider {
public:
    [[nodiscard]] QString moduleId() const override { return QStringLiteral("goals"); }
    [[nodiscard]] int priority() const override { return 10; }
};
