#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "conversations" card: important developments of the last day, with the first three.
class ConversationsWidgetProvider final : public ModuleWidgetProvider {
public:
    ConversationsWidgetProvider();

protected:
    [[nodiscard]] bool offersCard(const nlohmann::ordered_json& data) const override;
    [[nodiscard]] HomeWidget buildCard(const nlohmann::ordered_json& data) const override;
};
