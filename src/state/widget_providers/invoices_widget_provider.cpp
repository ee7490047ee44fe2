#include "state/widget_providers/invoices_widget_provider.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

// "<value> overdue" from the first stat of the stat grid whose label begins with "overdue" and
// holds a middle dot ("Overdue · 30+ days"); that label itself when its value is empty. Stats of
// another shape are passed over; nothing without a stat grid.
std::optional<QString> invoicesOverdueLabel(const Json& data)
{
    const Json* grid = ModuleRead::statGrid(data);
    const Json* stats = grid ? JsonRead::find(*grid, "stats") : nullptr;
    if (!stats || !stats->is_array()) {
        return std::nullopt;
    }
    for (const Json& stat : *stats) {
        if (!stat.is_object()) {
            continue;
        }
        const std::optional<QString> label = JsonRead::lenientText(stat, "label");
        if (!label || !label->toLower().startsWith(QLatin1String("overdue")) ||
            !label->contains(QChar(0x00B7))) {
            continue;
        }
        const std::optional<QString> value = JsonRead::lenientText(stat, "value");
        if (value && !value->isEmpty()) {
            return *value + QStringLiteral(" overdue");
        }
        return label;
    }
    return std::nullopt;
}

} // namespace

InvoicesWidgetProvider::InvoicesWidgetProvider()
    : ModuleWidgetProvider(QStringLiteral("invoices"), 34, QStringLiteral("InvoicesWidgetProvider"))
{
}

bool InvoicesWidgetProvider::offersCard(const Json&) const
{
    return true;
}

HomeWidget InvoicesWidgetProvider::buildCard(const Json& data) const
{
    static const Json kNoQueue = Json::object();
    const Json* tested = ModuleRead::testedMap(data, "actionQueue");
    const Json& queue = tested ? *tested : kNoQueue;
    const qint64 queued = ModuleRead::listSize(queue, "items");
    const qint64 previewed = ModuleRead::listSize(data, "previewItems");

    HomeWidget::Fields fields = baseFields(QStringLiteral("invoices"), data);
    fields.title = QStringLiteral("Invoices");
    fields.priority = WidgetPriority::high;
    fields.icon = WidgetGlyphs::receipt;
    const std::optional<QString> overdue = invoicesOverdueLabel(data);
    if (overdue && !overdue->isEmpty()) {
        fields.subtitle = overdue;
    } else if (queued > 0) {
        fields.subtitle =
            ModuleRead::counted(queued, QStringLiteral("invoice waiting for your decision"),
                                QStringLiteral("invoices waiting for your decision"));
    } else if (previewed == 0) {
        fields.subtitle = ModuleRead::trimmedText(queue, "synthesisOnEmpty")
                              .value_or(QStringLiteral("Nothing waiting on your decision here "
                                                       "right now."));
    } else {
        fields.subtitle = QStringLiteral("%1 due in the next 7 days").arg(previewed);
    }
    return HomeWidget(std::move(fields));
}
