#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "engagement_queue" card: how many public comments have proposed replies.
class EngagementQueueWidgetProvider final : public ModuleWidgetProvider {
public:
    EngagementQueueWidgetProvider();

protected:
    [[nodiscard]] bool offersCard(const nlohmann::ordered_json& data) const override;
    [[nodiscard]] HomeWidget buildCard(const nlohmann::ordered_json& data) const override;
};
