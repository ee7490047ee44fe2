#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "inbox_queue" card: the analysis headline, else how many e-mails wait for a decision.
class InboxQueueWidgetProvider final : public ModuleWidgetProvider {
public:
    InboxQueueWidgetProvider();

protected:
    [[nodiscard]] bool offersCard(const nlohmann::ordered_json& data) const override;
    [[nodiscard]] HomeWidget buildCard(const nlohmann::ordered_json& data) const override;
};
