#pragma once

#include "services/widget_provider.h"

// The "sequence_cohort_pulse" card. Stand-in: identity and a fixed priority; its data, layout and
// real priority belong to the dashboard engine.
class SequenceCohortPulseWidgetProvider final : public WidgetProvider {
public:
    [[nodiscard]] QString moduleId() const override
    {
        return QStringLiteral("sequence_cohort_pulse");
    }
    [[nodiscard]] int priority() const override { return 10; }
};
