#include "state/widget_providers/reviews_widget_provider.h"

#include <nlohmann/json.hpp>

ReviewsWidgetProvider::ReviewsWidgetProvider()
    : ModuleWidgetProvider(QStringLiteral("reviews_queue"), 32,
                           QStringLiteral("ReviewsWidgetProvider"))
{
}

bool ReviewsWidgetProvider::offersCard(const nlohmann::ordered_json&) const
{
    return true;
}

HomeWidget ReviewsWidgetProvider::buildCard(const nlohmann::ordered_json& data) const
{
    const qint64 n = ModuleRead::queuedOrPreviewed(data);
    HomeWidget::Fields fields = baseFields(QStringLiteral("reviews_queue"), data);
    fields.title = QStringLiteral("Reviews");
    fields.priority = WidgetPriority::high;
    fields.icon = WidgetGlyphs::star;
    fields.subtitle = n == 0
                          ? QStringLiteral("All caught up")
                          : ModuleRead::counted(n, QStringLiteral("review · drafted replies ready"),
                                                QStringLiteral("reviews · drafted replies ready"));
    return HomeWidget(std::move(fields));
}
