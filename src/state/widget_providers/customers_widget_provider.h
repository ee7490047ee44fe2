#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "customers" card: renewals, customers at risk, active customers.
class CustomersWidgetProvider final : public ModuleWidgetProvider {
public:
    CustomersWidgetProvider();

protected:
    [[nodiscard]] HomeWidget buildCard(const nlohmann::ordered_json& data) const override;
};
