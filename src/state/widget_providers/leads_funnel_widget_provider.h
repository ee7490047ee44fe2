#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "leads_funnel" card: the leads that need the user, are close to closing, or are in the
// funnel.
class LeadsFunnelWidgetProvider final : public ModuleWidgetProvider {
public:
    LeadsFunnelWidgetProvider();

protected:
    [[nodiscard]] HomeWidget buildCard(const nlohmann::ordered_json& data) const override;
};
