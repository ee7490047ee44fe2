#include "services/app_wide/widget_failure_bus.h"

WidgetFailureBus& WidgetFailureBus::instance()
{
    static WidgetFailureBus* bus = new WidgetFailureBus;
    return *bus;
}

void WidgetFailureBus::announce(const WidgetFailure& failure)
{
    const QString key = failure.cardKey();
    if (m_announced.contains(key)) {
        return;
    }
    m_announced.insert(key);
    Q_EMIT failureAnnounced(failure);
}

void WidgetFailureBus::resetForTesting()
{
    m_announced.clear();
}
