#include "state/generic_list_widget_provider.h"

#include "models/home_widget_preview.h"
#include "state/widget_providers/module_widget_provider.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

// What a generic card counts: its preview items, the stats of its stat grid, an analysis.
struct GenericListCounts {
    qint64 items = 0;
    qint64 stats = 0;
    bool hasAnalysis = false;

    [[nodiscard]] bool anything() const { return items > 0 || stats > 0 || hasAnalysis; }
};

GenericListCounts genericListCountsOf(const Json& data)
{
    GenericListCounts counts;
    counts.items = ModuleRead::listSize(data, "previewItems");
    if (const Json* grid = ModuleRead::statGrid(data)) {
        counts.stats = ModuleRead::listSize(*grid, "stats");
    }
    counts.hasAnalysis = ModuleRead::testedMap(data, "analysis") != nullptr;
    return counts;
}

WidgetPriority genericListBand(GenericListWidgetProvider::PriorityClass band)
{
    switch (band) {
    case GenericListWidgetProvider::PriorityClass::High:
        return WidgetPriority::high;
    case GenericListWidgetProvider::PriorityClass::Medium:
        return WidgetPriority::medium;
    case GenericListWidgetProvider::PriorityClass::Low:
        break;
    }
    return WidgetPriority::low;
}

} // namespace

GenericListWidgetProvider::GenericListWidgetProvider(QString moduleId, QString title, int priority,
                                                     char32_t icon, QString itemNoun)
    : m_moduleId(std::move(moduleId))
    , m_title(std::move(title))
    , m_priority(priority)
    , m_icon(icon)
    , m_itemNoun(std::move(itemNoun))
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

QCoro::Task<bool> GenericListWidgetProvider::hasWidgets(ModuleData data)
{
    co_return data&& genericListCountsOf(*data).anything();
}

QCoro::Task<QList<HomeWidget>> GenericListWidgetProvider::getWidgets(ModuleData data)
{
    if (!data) {
        co_return QList<HomeWidget>();
    }
    const GenericListCounts counts = genericListCountsOf(*data);
    if (!counts.anything()) {
        co_return QList<HomeWidget>();
    }
    QString subtitle;
    if (counts.items > 0) {
        const qint64 remainder = ModuleRead::count(*data, "previewRemainder");
        subtitle = remainder > 0 ? QStringLiteral("Showing %1 of %2 %3")
                                       .arg(counts.items)
                                       .arg(counts.items + remainder)
                                       .arg(m_itemNoun)
                                 : QStringLiteral("%1 %2").arg(counts.items).arg(m_itemNoun);
    } else if (counts.stats > 0) {
        subtitle = QStringLiteral("%1 signals").arg(counts.stats);
    } else {
        subtitle = QStringLiteral("Synthesis");
    }
    HomeWidget::Fields fields;
    fields.id = m_moduleId;
    fields.type = WidgetType::info;
    fields.priority = genericListBand(priorityClass());
    fields.title = m_title;
    fields.subtitle = subtitle;
    fields.icon = m_icon;
    fields.color = WidgetColors::accent;
    fields.isDismissible = true;
    fields.createdAt = Timestamp::now();
    fields.metadata = buildWidgetMetadata(data.get());
    fields.isFresh = true;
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
