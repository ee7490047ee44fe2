#include "state/widget_providers/module_widget_provider.h"

#include "models/home_widget_preview.h"
#include "services/service_locator.h"
#include "services/widget_orchestrator.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace ModuleRead {

qint64 count(const Json& data, const char* key)
{
    return JsonRead::truncatedNumber(data, key).value_or(0);
}

qint64 integer(const Json& data, const char* key)
{
    return JsonRead::optionalInt(data, key).value_or(0);
}

const Json* list(const Json& data, const char* key)
{
    const Json* value = JsonRead::find(data, key);
    if (value && !value->is_array()) {
        throw JsonReadError(JsonReadError::Kind::Type, QString::fromLatin1(key),
                            QStringLiteral("expected a list"));
    }
    return value;
}

bool has(const Json& data, const char* key)
{
    return JsonRead::find(data, key) != nullptr;
}

QString counted(qint64 n, const QString& one, const QString& many)
{
    return n == 1 ? QStringLiteral("1 ") + one : QString::number(n) + QLatin1Char(' ') + many;
}

} // namespace ModuleRead

ModuleWidgetProvider::ModuleWidgetProvider(QString moduleId, int priority, QString tag)
    : m_moduleId(std::move(moduleId))
    , m_priority(priority)
    , m_tag(std::move(tag))
{
}

std::shared_ptr<const Json> ModuleWidgetProvider::moduleDataOf(const QString& moduleId)
{
    return ServiceLocator::instance().widgetOrchestrator().getModuleData(moduleId);
}

bool ModuleWidgetProvider::offersCard(const Json&) const
{
    return true;
}

QCoro::Task<bool> ModuleWidgetProvider::hasWidgets()
{
    const auto data = moduleDataOf(m_moduleId);
    co_return data && offersCard(*data);
}

QCoro::Task<QList<HomeWidget>> ModuleWidgetProvider::getWidgets()
{
    const auto data = moduleDataOf(m_moduleId);
    if (!data || !offersCard(*data)) {
        co_return QList<HomeWidget>();
    }
    co_return QList<HomeWidget>{buildCard(*data)};
}

QCoro::Task<void> ModuleWidgetProvider::onWidgetTapped(QString cardId)
{
    consolePrint(lcDash(), QLatin1Char('[') + m_tag + QStringLiteral("] Widget tapped: ") + cardId);
    co_return;
}

QCoro::Task<void> ModuleWidgetProvider::onWidgetDismissed(QString cardId)
{
    consolePrint(lcDash(),
                 QLatin1Char('[') + m_tag + QStringLiteral("] Widget dismissed: ") + cardId);
    co_return;
}

HomeWidget::Fields ModuleWidgetProvider::baseFields(const QString& cardId, const Json& data)
{
    HomeWidget::Fields fields;
    fields.id = cardId;
    fields.type = WidgetType::info;
    fields.priority = WidgetPriority::medium;
    fields.color = WidgetColors::accent;
    fields.icon = WidgetGlyphs::check;
    fields.isDismissible = true;
    fields.createdAt = Timestamp::now();
    fields.metadata = buildWidgetMetadata(&data);
    fields.isFresh = true;
    return fields;
}

StandInWidgetProvider::StandInWidgetProvider(QString moduleId, int priority, QString tag,
                                             QString cardId, QString title)
    : ModuleWidgetProvider(std::move(moduleId), priority, std::move(tag))
    , m_cardId(std::move(cardId))
    , m_title(std::move(title))
{
}

HomeWidget StandInWidgetProvider::buildCard(const Json& data) const
{
    HomeWidget::Fields fields = baseFields(m_cardId, data);
    fields.title = m_title;
    fields.subtitle = JsonRead::lenientText(data, "summary");
    return HomeWidget(std::move(fields));
}
