#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "party_constituency_heat_map" card: how many constituencies its preview holds. Cannot be
// dismissed.
class ConstituencyHeatMapWidgetProvider final : public ModuleWidgetProvider {
public:
    ConstituencyHeatMapWidgetProvider();

protected:
    [[nodiscard]] bool offersCard(const nlohmann::ordered_json& data) const override;
    [[nodiscard]] HomeWidget buildCard(const nlohmann::ordered_json& data) const override;
};
