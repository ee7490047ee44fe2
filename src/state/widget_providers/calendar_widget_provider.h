#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "calendar" card: upcoming and overdue events, with the first three.
class CalendarWidgetProvider final : public ModuleWidgetProvider {
public:
    CalendarWidgetProvider();

protected:
    [[nodiscard]] bool offersCard(const nlohmann::ordered_json& data) const override;
    [[nodiscard]] HomeWidget buildCard(const nlohmann::ordered_json& data) const override;
};
