#include "state/widget_providers/vendor_health_widget_provider.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

struct VendorHealthCounts {
    qint64 healthy = 0;
    qint64 attention = 0;
    qint64 broken = 0;
};

// A stat's value as a whole number: text or a number's decimal text, trimmed, with an optional
// sign; anything else (a decimal point included) counts 0.
qint64 vendorHealthValue(const Json& stat)
{
    const Json* value = JsonRead::find(stat, "value");
    QString text;
    if (value && value->is_string()) {
        text = QString::fromStdString(value->get<std::string>());
    } else if (value && value->is_number()) {
        text = JsonRead::textForm(*value);
    }
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    return ok ? number : 0;
}

VendorHealthCounts vendorHealthCountsOf(const Json& grid)
{
    VendorHealthCounts counts;
    const Json* stats = ModuleRead::list(grid, "stats");
    if (!stats) {
        return counts;
    }
    for (const Json& stat : *stats) {
        if (!stat.is_object()) {
            continue;
        }
        const std::optional<QString> label = ModuleRead::text(stat, "label");
        const QString state = label.value_or(QString()).toLower();
        if (state == QLatin1String("healthy")) {
            counts.healthy = vendorHealthValue(stat);
        } else if (state == QLatin1String("attention")) {
            counts.attention = vendorHealthValue(stat);
        } else if (state == QLatin1String("broken")) {
            counts.broken = vendorHealthValue(stat);
        }
    }
    return counts;
}

QString vendorHealthSubtitle(const VendorHealthCounts& c)
{
    if (c.broken == 0 && c.attention == 0) {
        if (c.healthy == 0) {
            return QStringLiteral("No connected accounts yet");
        }
        return ModuleRead::counted(c.healthy, QStringLiteral("account healthy"),
                                   QStringLiteral("accounts healthy"));
    }
    if (c.broken > 0 && c.attention > 0) {
        return QStringLiteral("%1 broken · %2 need attention").arg(c.broken).arg(c.attention);
    }
    if (c.broken < 1) {
        return ModuleRead::counted(c.attention, QStringLiteral("account needs attention"),
                                   QStringLiteral("accounts need attention"));
    }
    return ModuleRead::counted(c.broken, QStringLiteral("account broken"),
                               QStringLiteral("accounts broken"));
}

} // namespace

VendorHealthWidgetProvider::VendorHealthWidgetProvider()
    : ModuleWidgetProvider(QStringLiteral("vendor_health"), 7,
                           QStringLiteral("VendorHealthWidgetProvider"))
{
}

bool VendorHealthWidgetProvider::offersCard(const Json& data) const
{
    return ModuleRead::statGrid(data) != nullptr;
}

HomeWidget VendorHealthWidgetProvider::buildCard(const Json& data) const
{
    const VendorHealthCounts counts = vendorHealthCountsOf(*ModuleRead::statGrid(data));
    HomeWidget::Fields fields = baseFields(QStringLiteral("vendor_health"), data);
    fields.title = QStringLiteral("Vendor Health");
    fields.priority = WidgetPriority::medium;
    fields.icon = WidgetGlyphs::plug;
    fields.iconAsset = QStringLiteral("assets/icons/social-media.svg");
    fields.actionLabel = QStringLiteral("Manage");
    fields.actionRoute = QStringLiteral("/settings/accounts");
    fields.subtitle = vendorHealthSubtitle(counts);
    fields.color = counts.broken >= 1      ? WidgetColors::red
                   : counts.attention >= 1 ? WidgetColors::amber
                                           : WidgetColors::green;
    return HomeWidget(std::move(fields));
}
