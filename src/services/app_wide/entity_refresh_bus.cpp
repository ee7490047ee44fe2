#include "services/app_wide/entity_refresh_bus.h"

EntityRefreshBus& EntityRefreshBus::instance()
{
    // Never destroyed: listeners may still disconnect from it while the program ends.
    static auto* bus = new EntityRefreshBus();
    return *bus;
}

void EntityRefreshBus::notifyGoalsChanged()
{
    ++m_goalsVersion;
    Q_EMIT changed();
}

void EntityRefreshBus::notifySourceAdaptersChanged()
{
    ++m_sourceAdaptersVersion;
    Q_EMIT changed();
}

void EntityRefreshBus::notifySubjectsChanged()
{
    ++m_subjectsVersion;
    Q_EMIT changed();
}
