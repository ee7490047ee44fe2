#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "mandate_executions" card: what the engine did in the last 24 hours.
class DecisionActionExecutionsWidgetProvider final : public ModuleWidgetProvider {
public:
    DecisionActionExecutionsWidgetProvider();

protected:
    [[nodiscard]] HomeWidget buildCard(const nlohmann::ordered_json& data) const override;
};
