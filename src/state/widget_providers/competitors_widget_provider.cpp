#include "state/widget_providers/competitors_widget_provider.h"

#include <nlohmann/json.hpp>

CompetitorsWidgetProvider::CompetitorsWidgetProvider()
    : ModuleWidgetProvider(QStringLiteral("competitors"), 11, QStringLiteral("CompetitorsProvider"))
{
}

HomeWidget CompetitorsWidgetProvider::buildCard(const nlohmann::ordered_json& data) const
{
    const qint64 tracked = ModuleRead::count(data, "competitorsCount");
    HomeWidget::Fields fields = baseFields(QStringLiteral("competitors_recent"), data);
    fields.title = QStringLiteral("Competitors");
    if (tracked == 0) {
        fields.subtitle = QStringLiteral("No competitors tracked yet");
    } else if (tracked == 1) {
        fields.subtitle = QStringLiteral("What 1 competitor is talking about");
    } else {
        fields.subtitle = QStringLiteral("What %1 competitors are talking about").arg(tracked);
    }
    fields.color = WidgetColors::blue;
    fields.icon = WidgetGlyphs::users;
    fields.iconAsset = QStringLiteral("assets/icons/contacts.svg");
    fields.actionLabel = QStringLiteral("View All");
    // The competitors page lives under the profile; the route table has no "/competitors".
    fields.actionRoute = QStringLiteral("/profile/competitors");
    return HomeWidget(std::move(fields));
}
