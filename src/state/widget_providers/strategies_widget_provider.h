#pragma once

#include "services/widget_provider.h"

// The "strategies" card. Stand-in: identity and a fixed priority; its data, layout and
// real priority belong to the dashboard engine.
class StrategiesWidgetProvider final : public WidgetProvider {
public:
    [[nodiscard]] QString moduleId() const override { return QStringLiteral("strategies"); }
    [[nodiscard]] int priority() const override { return 10; }
};
