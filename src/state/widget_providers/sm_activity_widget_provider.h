#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "sm_activity" card: the user's own posts and views this week, with one line per platform.
class SmActivityWidgetProvider final : public ModuleWidgetProvider {
public:
    SmActivityWidgetProvider();

protected:
    [[nodiscard]] bool offersCard(const nlohmann::ordered_json& data) const override;
    [[nodiscard]] HomeWidget buildCard(const nlohmann::ordered_json& data) const override;
};
