#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "strategies" card: the running strategies and the actions awaiting approval.
class StrategiesWidgetProvider final : public ModuleWidgetProvider {
public:
    StrategiesWidgetProvider();

protected:
    [[nodiscard]] HomeWidget buildCard(const nlohmann::ordered_json& data) const override;
};
