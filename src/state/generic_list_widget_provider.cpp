#include "state/generic_list_widget_provider.h"

#include "models/home_widget_preview.h"
#include "state/widget_providers/module_widget_provider.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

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

QCoro::Task<bool> GenericListWidgetProvider::hasWidgets()
{
    co_return ModuleWidgetProvider::moduleDataOf(m_moduleId) != nullptr;
}

QCoro::Task<QList<HomeWidget>> GenericListWidgetProvider::getWidgets()
{
    const auto data = ModuleWidgetProvider::moduleDataOf(m_moduleId);
    if (!data) {
        co_return QList<HomeWidget>();
    }
    HomeWidget::Fields fields;
    fields.id = m_moduleId;
    fields.title = m_title;
    fields.subtitle = JsonRead::lenientText(*data, "summary");
    fields.priority = priorityClass() == PriorityClass::High     ? WidgetPriority::high
                      : priorityClass() == PriorityClass::Medium ? WidgetPriority::medium
                                                                 : WidgetPriority::low;
    fields.color = WidgetColors::accent;
    fields.createdAt = Timestamp::now();
    fields.metadata = buildWidgetMetadata(data.get());
    co_return QList<HomeWidget>{HomeWidget(std::move(fields))};
}

QCoro::Task<void> GenericListWidgetProvider::onWidgetTapped(QString)
{
    co_return;
}

QCoro::Task<void> GenericListWidgetProvider::onWidgetDismissed(QString)
{
    co_return;
}
