#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "mentions_dossier" card: the latest mentions report, or the one being prepared.
class MentionsDossierWidgetProvider final : public ModuleWidgetProvider {
public:
    MentionsDossierWidgetProvider();

protected:
    [[nodiscard]] bool offersCard(const nlohmann::ordered_json& data) const override;
    [[nodiscard]] HomeWidget buildCard(const nlohmann::ordered_json& data) const override;
};
