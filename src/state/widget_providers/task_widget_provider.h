#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "tasks" card: the most pressing state of the user's tasks (overdue, blocked, drifting,
// upcoming or idle), which sets its title, band and colour.
class TaskWidgetProvider final : public ModuleWidgetProvider {
public:
    TaskWidgetProvider();

protected:
    [[nodiscard]] HomeWidget buildCard(const nlohmann::ordered_json& data) const override;
};
