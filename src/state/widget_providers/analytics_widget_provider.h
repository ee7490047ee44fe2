#pragma once

#include "services/widget_provider.h"

// The "analytics" card. Stand-in: identity and a fixed priority; its data, layout and
// real priority belong to the dashboard engine.
class AnalyticsWidgetProvider final : public WidgetProvider {
public:
    [[nodiscard]] QString moduleId() const override { return QStringLiteral("analytics"); }
    [[nodiscard]] int priority() const override { return 10; }
};
