#pragma once

#include "services/widget_provider.h"

// The "leads_funnel" card. Stand-in: identity and a fixed priority; its data, layout and
// real priority belong to the dashboard engine.
class LeadsFunnelWidgetProvider final : public WidgetProvider {
public:
    [[nodiscard]] QString moduleId() const override { return QStringLiteral("leads_funnel"); }
    [[nodiscard]] int priority() const override { return 10; }
};
