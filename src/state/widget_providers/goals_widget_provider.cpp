#include "state/widget_providers/goals_widget_provider.h"

#include <nlohmann/json.hpp>

GoalsWidgetProvider::GoalsWidgetProvider()
    : ModuleWidgetProvider(QStringLiteral("goals"), 10, QStringLiteral("GoalsProvider"))
{
}

HomeWidget GoalsWidgetProvider::buildCard(const nlohmann::ordered_json& data) const
{
    const qint64 active = ModuleRead::has(data, "activeCount")
                              ? ModuleRead::count(data, "activeCount")
                              : ModuleRead::count(data, "count");
    HomeWidget::Fields fields = baseFields(QStringLiteral("goals_active"), data);
    fields.title = QStringLiteral("Goals");
    fields.subtitle = active == 0 ? QStringLiteral("No goals declared yet")
                                  : ModuleRead::counted(active, QStringLiteral("active goal"),
                                                        QStringLiteral("active goals"));
    fields.icon = WidgetGlyphs::target;
    fields.iconAsset = QStringLiteral("assets/icons/target.svg");
    fields.actionLabel = QStringLiteral("View All");
    fields.actionRoute = QStringLiteral("/goals");
    return HomeWidget(std::move(fields));
}
