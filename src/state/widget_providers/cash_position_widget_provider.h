#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "cash_position" card: the first preview line, else the net position of the stat grid.
class CashPositionWidgetProvider final : public ModuleWidgetProvider {
public:
    CashPositionWidgetProvider();

protected:
    [[nodiscard]] bool offersCard(const nlohmann::ordered_json& data) const override;
    [[nodiscard]] HomeWidget buildCard(const nlohmann::ordered_json& data) const override;
};
