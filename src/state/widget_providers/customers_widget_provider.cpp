#include "state/widget_providers/customers_widget_provider.h"

#include <nlohmann/json.hpp>

CustomersWidgetProvider::CustomersWidgetProvider()
    : ModuleWidgetProvider(QStringLiteral("customers"), 13,
                           QStringLiteral("CustomersWidgetProvider"))
{
}

HomeWidget CustomersWidgetProvider::buildCard(const nlohmann::ordered_json& data) const
{
    const qint64 renewals = ModuleRead::count(data, "renewalCount");
    const qint64 atRisk = ModuleRead::count(data, "atRiskCount");
    const qint64 active = ModuleRead::count(data, "activeCount");
    QString subtitle;
    if (renewals > 0) {
        subtitle = ModuleRead::counted(renewals, QStringLiteral("customer coming up for renewal"),
                                       QStringLiteral("customers coming up for renewal"));
    } else if (atRisk > 0) {
        subtitle = ModuleRead::counted(atRisk, QStringLiteral("customer worth a check-in"),
                                       QStringLiteral("customers worth a check-in"));
    } else if (active > 0) {
        subtitle = ModuleRead::counted(active, QStringLiteral("active customer"),
                                       QStringLiteral("active customers"));
    } else {
        subtitle = QStringLiteral("No customers tagged yet");
    }
    HomeWidget::Fields fields = baseFields(QStringLiteral("customers"), data);
    fields.title = QStringLiteral("My customers");
    fields.subtitle = subtitle;
    fields.priority = WidgetPriority::high;
    fields.icon = WidgetGlyphs::users;
    return HomeWidget(std::move(fields));
}
