#pragma once

#include "services/widget_provider.h"

// The "mentions_dossier" card. Stand-in: identity and a fixed priority; its data, layout and
// real priority belong to the dashboard engine.
class MentionsDossierWidgetProvider final : public WidgetProvider {
public:
    [[nodiscard]] QString moduleId() const override { return QStringLiteral("mentions_dossier"); }
    [[nodiscard]] int priority() const override { return 10; }
};
