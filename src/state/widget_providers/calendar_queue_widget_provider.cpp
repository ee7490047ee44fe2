#include "state/widget_providers/calendar_queue_widget_provider.h"

#include <nlohmann/json.hpp>

CalendarQueueWidgetProvider::CalendarQueueWidgetProvider()
    : ModuleWidgetProvider(QStringLiteral("calendar_queue"), 12,
                           QStringLiteral("CalendarQueueProvider"))
{
}

bool CalendarQueueWidgetProvider::offersCard(const nlohmann::ordered_json& data) const
{
    return ModuleRead::listSize(data, "previewItems") > 0 ||
           ModuleRead::testedMap(data, "analysis") != nullptr;
}

HomeWidget CalendarQueueWidgetProvider::buildCard(const nlohmann::ordered_json& data) const
{
    const qint64 items = ModuleRead::listSize(data, "previewItems");
    HomeWidget::Fields fields = baseFields(QStringLiteral("calendar_queue"), data);
    fields.title = QStringLiteral("Calendar decisions");
    fields.priority = WidgetPriority::high;
    fields.icon = WidgetGlyphs::calendarClock;
    fields.iconAsset = QStringLiteral("assets/icons/calendar.svg");
    fields.actionLabel = QStringLiteral("Review");
    fields.actionRoute = QStringLiteral("/approvals?lens=calendar");
    if (auto headline = ModuleRead::analysisHeadline(data)) {
        fields.subtitle = std::move(headline);
    } else if (items == 0) {
        fields.subtitle = QStringLiteral("Nothing waiting");
    } else {
        fields.subtitle = ModuleRead::counted(items, QStringLiteral("calendar decision ready"),
                                              QStringLiteral("calendar decisions ready"));
    }
    return HomeWidget(std::move(fields));
}
