#include "state/widget_providers/today_briefing_widget_provider.h"

#include <nlohmann/json.hpp>

TodayBriefingWidgetProvider::TodayBriefingWidgetProvider()
    : ModuleWidgetProvider(QStringLiteral("today_briefing"), 11,
                           QStringLiteral("TodayBriefingProvider"))
{
}

bool TodayBriefingWidgetProvider::offersCard(const nlohmann::ordered_json& data) const
{
    return ModuleRead::listSize(data, "previewItems") > 0 ||
           ModuleRead::testedMap(data, "analysis") != nullptr;
}

HomeWidget TodayBriefingWidgetProvider::buildCard(const nlohmann::ordered_json& data) const
{
    const qint64 items = ModuleRead::listSize(data, "previewItems");
    HomeWidget::Fields fields = baseFields(QStringLiteral("today_briefing"), data);
    fields.title = ModuleRead::trimmedText(data, "title").value_or(QStringLiteral("Today"));
    fields.priority = WidgetPriority::medium;
    fields.icon = WidgetGlyphs::calendarDays;
    fields.iconAsset = QStringLiteral("assets/icons/calendar.svg");
    fields.actionLabel = QStringLiteral("See full day");
    // The day view has no page of its own: the calendar opens on today.
    fields.actionRoute = QStringLiteral("/calendar");
    if (auto headline = ModuleRead::analysisHeadline(data)) {
        fields.subtitle = std::move(headline);
    } else if (items == 0) {
        fields.subtitle = QStringLiteral("Nothing scheduled");
    } else {
        fields.subtitle = ModuleRead::counted(items, QStringLiteral("block today"),
                                              QStringLiteral("blocks today"));
    }
    return HomeWidget(std::move(fields));
}
