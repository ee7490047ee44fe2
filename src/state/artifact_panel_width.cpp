#include "state/artifact_panel_width.h"

#include <algorithm>

ArtifactPanelWidth ArtifactPanelWidth::forWindow(double windowWidth, std::optional<double> saved)
{
    ArtifactPanelWidth rules;
    const double available = std::max(windowWidth - kReserved, 0.0);
    rules.maximum = std::max(0.75 * available, kMinimum);
    rules.defaultWidth = rules.clamped(0.45 * available);
    rules.width = rules.clamped(saved.value_or(rules.defaultWidth));
    return rules;
}

double ArtifactPanelWidth::clamped(double value) const
{
    return std::clamp(value, kMinimum, maximum);
}

double ArtifactPanelWidth::dragged(double distance) const
{
    return clamped(width - distance);
}
