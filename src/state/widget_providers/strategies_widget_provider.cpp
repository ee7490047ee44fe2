#include "state/widget_providers/strategies_widget_provider.h"

#include <nlohmann/json.hpp>

StrategiesWidgetProvider::StrategiesWidgetProvider()
    : ModuleWidgetProvider(QStringLiteral("strategies"), 11, QStringLiteral("StrategiesProvider"))
{
}

HomeWidget StrategiesWidgetProvider::buildCard(const nlohmann::ordered_json& data) const
{
    const qint64 active = ModuleRead::count(data, "activeCount");
    const qint64 pending = ModuleRead::count(data, "pendingActionCount");
    QString subtitle;
    if (active == 0) {
        subtitle = QStringLiteral("No strategies running");
    } else if (pending < 1) {
        subtitle = ModuleRead::counted(active, QStringLiteral("active strategy"),
                                       QStringLiteral("active strategies"));
    } else {
        subtitle = QString::number(active) + QStringLiteral(" active · ") +
                   QString::number(pending) + QStringLiteral(" awaiting your approval");
    }
    HomeWidget::Fields fields = baseFields(QStringLiteral("strategies_active"), data);
    fields.title = QStringLiteral("Strategies");
    fields.subtitle = subtitle;
    fields.icon = WidgetGlyphs::target;
    fields.iconAsset = QStringLiteral("assets/icons/target.svg");
    fields.actionLabel = QStringLiteral("View All");
    fields.actionRoute = QStringLiteral("/strategies");
    return HomeWidget(std::move(fields));
}
