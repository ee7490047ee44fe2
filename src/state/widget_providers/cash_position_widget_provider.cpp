#include "state/widget_providers/cash_position_widget_provider.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

const QString kCashEmDash = QString(QChar(0x2014));

// The first preview line's subtitle (else its title), else "Net position <value>" from the first
// stat labelled exactly so whose value is not the em dash; nothing otherwise.
std::optional<QString> cashPositionSubtitle(const Json& data)
{
    const Json* items = ModuleRead::list(data, "previewItems");
    if (items && !items->empty()) {
        const Json& first = items->front();
        ModuleRead::requireMapEntry(first, "previewItems");
        if (auto subtitle = ModuleRead::text(first, "subtitle")) {
            return subtitle;
        }
        return ModuleRead::text(first, "title");
    }
    const Json* visual = ModuleRead::map(data, "previewVisual");
    const Json* stats = visual ? ModuleRead::list(*visual, "stats") : nullptr;
    if (!stats) {
        return std::nullopt;
    }
    for (const Json& stat : *stats) {
        ModuleRead::requireMapEntry(stat, "stats");
        const std::optional<QString> label = JsonRead::lenientText(stat, "label");
        const std::optional<QString> value = JsonRead::lenientText(stat, "value");
        if (label == QLatin1String("Net position") && value && *value != kCashEmDash) {
            return QStringLiteral("Net position ") + *value;
        }
    }
    return std::nullopt;
}

} // namespace

CashPositionWidgetProvider::CashPositionWidgetProvider()
    : ModuleWidgetProvider(QStringLiteral("cash_position"), 12,
                           QStringLiteral("CashPositionWidgetProvider"))
{
}

bool CashPositionWidgetProvider::offersCard(const Json&) const
{
    return true;
}

HomeWidget CashPositionWidgetProvider::buildCard(const Json& data) const
{
    HomeWidget::Fields fields = baseFields(QStringLiteral("cash_position"), data);
    fields.title = QStringLiteral("Cash Position");
    fields.priority = WidgetPriority::high;
    fields.icon = WidgetGlyphs::wallet;
    fields.subtitle = cashPositionSubtitle(data);
    return HomeWidget(std::move(fields));
}
