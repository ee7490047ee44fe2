#pragma once

#include "services/widget_provider.h"

// The "invoices" card. Stand-in: identity and a fixed priority; its data, layout and
// real priority belong to the dashboard engine.
class InvoicesWidgetProvider final : public WidgetProvider {
public:
    [[nodiscard]] QString moduleId() const override { return QStringLiteral("invoices"); }
    [[nodiscard]] int priority() const override { return 10; }
};
