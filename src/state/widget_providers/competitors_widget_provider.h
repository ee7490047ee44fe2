#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "competitors" card: how many competitors are tracked.
class CompetitorsWidgetProvider final : public ModuleWidgetProvider {
public:
    CompetitorsWidgetProvider();

protected:
    [[nodiscard]] HomeWidget buildCard(const nlohmann::ordered_json& data) const override;
};
