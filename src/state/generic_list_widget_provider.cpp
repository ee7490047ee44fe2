#include "state/generic_list_widget_provider.h"

GenericListWidgetProvider::GenericListWidgetProvider(QString moduleId, QString title, int priority,
                                                     QString icon, QString countNoun)
    : m_moduleId(std::move(moduleId))
    , m_title(std::move(title))
    , m_priority(priority)
    , m_icon(std::move(icon))
    , m_countNoun(std::move(countNoun))
{
}

GenericListWidgetProvider::PriorityClass GenericListWidgetProvider::priorityClassFor(int priority)
{
    if (priority >= 12) {
        return PriorityClass::High;
    }
    if (priority >= 7) {
        return PriorityClass::Medium;
    }
    return PriorityClass::Low;
}
