#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "sequence_cohort_pulse" card: the progress of a batch of sequences.
class SequenceCohortPulseWidgetProvider final : public ModuleWidgetProvider {
public:
    SequenceCohortPulseWidgetProvider();

protected:
    [[nodiscard]] HomeWidget buildCard(const nlohmann::ordered_json& data) const override;
};
