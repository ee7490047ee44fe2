#include "state/floating_composer_metrics.h"

#include <cmath>

FloatingComposerMetrics& FloatingComposerMetrics::instance()
{
    static FloatingComposerMetrics metrics;
    return metrics;
}

void FloatingComposerMetrics::setHeight(double height)
{
    if (std::abs(height - m_height) < 0.5) {
        return;
    }
    m_height = height;
    Q_EMIT heightChanged(m_height);
}
