#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "invoices" card: the overdue stat, else the invoices waiting for a decision, else what is due
// soon.
class InvoicesWidgetProvider final : public ModuleWidgetProvider {
public:
    InvoicesWidgetProvider();

protected:
    [[nodiscard]] bool offersCard(const nlohmann::ordered_json& data) const override;
    [[nodiscard]] HomeWidget buildCard(const nlohmann::ordered_json& data) const override;
};
