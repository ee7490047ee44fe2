#pragma once

#include "services/widget_provider.h"

// The "sm_activity" card. Stand-in: identity and a fixed priority; its data, layout and
// real priority belong to the dashboard engine.
class SmActivityWidgetProvider final : public WidgetProvider {
public:
    [[nodiscard]] QString moduleId() const override { return QStringLiteral("sm_activity"); }
    [[nodiscard]] int priority() const override { return 10; }
};
