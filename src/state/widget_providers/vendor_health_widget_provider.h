#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "vendor_health" card: connected vendor accounts counted by health, coloured by the worst.
class VendorHealthWidgetProvider final : public ModuleWidgetProvider {
public:
    VendorHealthWidgetProvider();

protected:
    [[nodiscard]] bool offersCard(const nlohmann::ordered_json& data) const override;
    [[nodiscard]] HomeWidget buildCard(const nlohmann::ordered_json& data) const override;
};
