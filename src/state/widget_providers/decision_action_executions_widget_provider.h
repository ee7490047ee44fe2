#pragma once

#include "services/widget_provider.h"

// The "mandate_executions" card. Stand-in: identity and a fixed priority; its data, layout and
// real priority belong to the dashboard engine.
class DecisionActionExecutionsWidgetProvider final : public WidgetProvider {
public:
    [[nodiscard]] QString moduleId() const override { return QStringLiteral("mandate_executions"); }
    [[nodiscard]] int priority() const override { return 10; }
};
