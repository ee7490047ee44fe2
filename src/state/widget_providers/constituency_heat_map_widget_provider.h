#pragma once

#include "services/widget_provider.h"

// The "party_constituency_heat_map" card. Stand-in: identity and a fixed priority; its data, layout
// and real priority belong to the dashboard engine.
class ConstituencyHeatMapWidgetProvider final : public WidgetProvider {
public:
    [[nodiscard]] QString moduleId() const override
    {
        return QStringLiteral("party_constituency_heat_map");
    }
    [[nodiscard]] int priority() const override { return 10; }
};
