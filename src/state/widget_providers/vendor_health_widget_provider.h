#pragma once

#include "services/widget_provider.h"

// The "vendor_health" card. Stand-in: identity and a fixed priority; its data, layout and
// real priority belong to the dashboard engine.
class VendorHealthWidgetProvider final : public WidgetProvider {
public:
    [[nodiscard]] QString moduleId() const override { return QStringLiteral("vendor_health"); }
    [[nodiscard]] int priority() const override { return 10; }
};
