#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "goals" card: how many goals are active.
class GoalsWidgetProvider final : public ModuleWidgetProvider {
public:
    GoalsWidgetProvider();

protected:
    [[nodiscard]] HomeWidget buildCard(const nlohmann::ordered_json& data) const override;
};
