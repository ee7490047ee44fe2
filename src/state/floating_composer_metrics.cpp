#include "state/floating_composer_metrics.h"

#include <cmath>

FloatingComposerMetrics& FloatingComposerMetrics::instance()
{
    static FloatingComposerMetrics metrics;
    return metrics;
}

void FloatingComposerMetrics::setHeight(double height)
{
    const bool unknown = std::isnan(height) || std::isnan(m_height);
    if (!unknown && std::abs(height - m_height) < 0.5) {
        return;
    }
    m_height = height;
    Q_EMIT composerHeightChanged(height);
}
