#include "state/widget_providers/constituency_heat_map_widget_provider.h"

#include <nlohmann/json.hpp>

ConstituencyHeatMapWidgetProvider::ConstituencyHeatMapWidgetProvider()
    : ModuleWidgetProvider(QStringLiteral("party_constituency_heat_map"), 15,
                           QStringLiteral("ConstituencyHeatMapProvider"))
{
}

bool ConstituencyHeatMapWidgetProvider::offersCard(const nlohmann::ordered_json& data) const
{
    return ModuleRead::listSize(data, "previewItems") > 0;
}

HomeWidget ConstituencyHeatMapWidgetProvider::buildCard(const nlohmann::ordered_json& data) const
{
    const qint64 items = ModuleRead::listSize(data, "previewItems");
    const qint64 remainder = ModuleRead::count(data, "previewRemainder");
    HomeWidget::Fields fields = baseFields(QStringLiteral("party_constituency_heat_map"), data);
    fields.title = QStringLiteral("Constituency Heat Map");
    fields.priority = WidgetPriority::high;
    fields.icon = WidgetGlyphs::mapPinned;
    fields.iconAsset = QStringLiteral("assets/icons/region.svg");
    fields.isDismissible = false;
    fields.subtitle =
        remainder > 0
            ? QStringLiteral("Showing %1 of %2 constituencies").arg(items).arg(items + remainder)
            : QStringLiteral("%1 constituencies").arg(items);
    return HomeWidget(std::move(fields));
}
