#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "party_constituency_heat_map" card. Stand-in: its identity, priority and title; its own reading of the module
// comes with the card's builder.
class ConstituencyHeatMapWidgetProvider final : public StandInWidgetProvider {
public:
    ConstituencyHeatMapWidgetProvider()
        : StandInWidgetProvider(QStringLiteral("party_constituency_heat_map"), 15, QStringLiteral("ConstituencyHeatMapProvider"),
                                QStringLiteral("party_constituency_heat_map"), QStringLiteral("Constituency Heat Map"))
    {
    }
};
