#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "today_briefing" card: the module's title, and the analysis headline or the number of blocks
// today. Opens the calendar.
class TodayBriefingWidgetProvider final : public ModuleWidgetProvider {
public:
    TodayBriefingWidgetProvider();

protected:
    [[nodiscard]] bool offersCard(const nlohmann::ordered_json& data) const override;
    [[nodiscard]] HomeWidget buildCard(const nlohmann::ordered_json& data) const override;
};
