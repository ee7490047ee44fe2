#pragma once

#include "services/widget_provider.h"

// The "today_briefing" card. Stand-in: identity and a fixed priority; its data, layout and
// real priority belong to the dashboard engine.
class TodayBriefingWidgetProvider final : public WidgetProvider {
public:
    [[nodiscard]] QString moduleId() const override { return QStringLiteral("today_briefing"); }
    [[nodiscard]] int priority() const override { return 10; }
};
