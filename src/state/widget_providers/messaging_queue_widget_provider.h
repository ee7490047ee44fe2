#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "messaging_queue" card: how many direct messages have proposed replies.
class MessagingQueueWidgetProvider final : public ModuleWidgetProvider {
public:
    MessagingQueueWidgetProvider();

protected:
    [[nodiscard]] bool offersCard(const nlohmann::ordered_json& data) const override;
    [[nodiscard]] HomeWidget buildCard(const nlohmann::ordered_json& data) const override;
};
