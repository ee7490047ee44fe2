#include "state/widget_providers/module_widget_provider.h"

#include "models/home_widget_preview.h"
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

qint64 listSize(const Json& data, const char* key)
{
    const Json* value = list(data, key);
    return value ? static_cast<qint64>(value->size()) : 0;
}

std::optional<QString> text(const Json& data, const char* key)
{
    return JsonRead::optionalText(data, key);
}

std::optional<bool> flag(const Json& data, const char* key)
{
    return JsonRead::optionalFlag(data, key);
}

const Json* testedMap(const Json& data, const char* key)
{
    return JsonRead::lenientObject(data, key);
}

const Json* map(const Json& data, const char* key)
{
    return JsonRead::strictObject(data, key);
}

void requireMapEntry(const Json& entry, const char* key)
{
    if (!entry.is_object()) {
        throw JsonReadError(JsonReadError::Kind::Type, QString::fromLatin1(key),
                            QStringLiteral("an entry is not a map"));
    }
}

const Json* statGrid(const Json& data)
{
    const Json* visual = testedMap(data, "previewVisual");
    if (!visual) {
        return nullptr;
    }
    const Json* kind = JsonRead::find(*visual, "kind");
    return kind && kind->is_string() && kind->get<std::string>() == "statGrid" ? visual : nullptr;
}

std::optional<QString> trimmedText(const Json& data, const char* key)
{
    std::optional<QString> value = text(data, key);
    if (!value) {
        return std::nullopt;
    }
    QString trimmed = value->trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    return trimmed;
}

std::optional<QString> analysisHeadline(const Json& data)
{
    const Json* analysis = testedMap(data, "analysis");
    return analysis ? trimmedText(*analysis, "headline") : std::nullopt;
}

qint64 queuedOrPreviewed(const Json& data)
{
    const Json* queue = testedMap(data, "actionQueue");
    const qint64 queued = queue ? listSize(*queue, "items") : 0;
    const qint64 previewed = listSize(data, "previewItems");
    return queued > 0 ? queued : previewed;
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

bool ModuleWidgetProvider::offersCard(const Json&) const
{
    return true;
}

QCoro::Task<bool> ModuleWidgetProvider::hasWidgets(ModuleData data)
{
    co_return data&& offersCard(*data);
}

QCoro::Task<QList<HomeWidget>> ModuleWidgetProvider::getWidgets(ModuleData data)
{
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

ReplyQueueWidgetProvider::ReplyQueueWidgetProvider(Card card)
    : ModuleWidgetProvider(card.moduleId, card.priority, card.tag)
    , m_card(std::move(card))
{
}

bool ReplyQueueWidgetProvider::offersCard(const nlohmann::ordered_json& data) const
{
    return ModuleRead::listSize(data, "previewItems") > 0 ||
           ModuleRead::testedMap(data, "actionQueue") != nullptr;
}

HomeWidget ReplyQueueWidgetProvider::buildCard(const nlohmann::ordered_json& data) const
{
    const qint64 n = ModuleRead::queuedOrPreviewed(data);
    HomeWidget::Fields fields = baseFields(m_card.moduleId, data);
    fields.title = m_card.title;
    fields.priority = WidgetPriority::high;
    fields.icon = m_card.icon;
    fields.subtitle =
        n == 0 ? QStringLiteral("All caught up")
               : ModuleRead::counted(n, m_card.one + QStringLiteral(" · proposed replies ready"),
                                     m_card.many + QStringLiteral(" · proposed replies ready"));
    return HomeWidget(std::move(fields));
}
