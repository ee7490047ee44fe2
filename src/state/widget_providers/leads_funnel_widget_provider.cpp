#include "state/widget_providers/leads_funnel_widget_provider.h"

#include <nlohmann/json.hpp>

LeadsFunnelWidgetProvider::LeadsFunnelWidgetProvider()
    : ModuleWidgetProvider(QStringLiteral("leads_funnel"), 14,
                           QStringLiteral("LeadsFunnelWidgetProvider"))
{
}

HomeWidget LeadsFunnelWidgetProvider::buildCard(const nlohmann::ordered_json& data) const
{
    const qint64 attention = ModuleRead::count(data, "needsAttentionCount");
    const qint64 closing = ModuleRead::count(data, "closeToClosingCount");
    const qint64 total = ModuleRead::count(data, "totalInFunnel");
    QString subtitle;
    if (attention > 0) {
        subtitle = ModuleRead::counted(attention, QStringLiteral("lead needs your attention now"),
                                       QStringLiteral("leads need your attention now"));
    } else if (closing > 0) {
        subtitle = ModuleRead::counted(closing, QStringLiteral("lead is close to closing"),
                                       QStringLiteral("leads are close to closing"));
    } else if (total > 0) {
        subtitle = ModuleRead::counted(total, QStringLiteral("lead being nurtured"),
                                       QStringLiteral("leads being nurtured"));
    } else {
        subtitle = QStringLiteral("No leads in your funnel yet");
    }
    HomeWidget::Fields fields = baseFields(QStringLiteral("leads_funnel"), data);
    fields.title = QStringLiteral("Leads in my funnel");
    fields.subtitle = subtitle;
    fields.priority = WidgetPriority::high;
    fields.icon = WidgetGlyphs::trendingUp;
    return HomeWidget(std::move(fields));
}
