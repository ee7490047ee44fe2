#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "analytics" card: reach, engagement and growth, with one line per platform.
class AnalyticsWidgetProvider final : public ModuleWidgetProvider {
public:
    AnalyticsWidgetProvider();

protected:
    [[nodiscard]] bool offersCard(const nlohmann::ordered_json& data) const override;
    [[nodiscard]] HomeWidget buildCard(const nlohmann::ordered_json& data) const override;
};
