#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "calendar_queue" card: the analysis headline, else how many calendar decisions are ready.
class CalendarQueueWidgetProvider final : public ModuleWidgetProvider {
public:
    CalendarQueueWidgetProvider();

protected:
    [[nodiscard]] bool offersCard(const nlohmann::ordered_json& data) const override;
    [[nodiscard]] HomeWidget buildCard(const nlohmann::ordered_json& data) const override;
};
