#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "reviews_queue" card: how many reviews have drafted replies; a card whenever the module has
// data.
class ReviewsWidgetProvider final : public ModuleWidgetProvider {
public:
    ReviewsWidgetProvider();

protected:
    [[nodiscard]] bool offersCard(const nlohmann::ordered_json& data) const override;
    [[nodiscard]] HomeWidget buildCard(const nlohmann::ordered_json& data) const override;
};
