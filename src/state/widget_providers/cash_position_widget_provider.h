#pragma once

#include "services/widget_provider.h"

// The "cash_position" card. Stand-in: identity and a fixed priority; its data, layout and
// real priority belong to the dashboard engine.
class CashPositionWidgetProvider final : public WidgetProvider {
public:
    [[nodiscard]] QString moduleId() const override { return QStringLiteral("cash_position"); }
    [[nodiscard]] int priority() const override { return 10; }
};
