#include "state/widget_providers/engagement_queue_widget_provider.h"

#include <nlohmann/json.hpp>

EngagementQueueWidgetProvider::EngagementQueueWidgetProvider()
    : ModuleWidgetProvider(QStringLiteral("engagement_queue"), 30,
                           QStringLiteral("EngagementQueueProvider"))
{
}

bool EngagementQueueWidgetProvider::offersCard(const nlohmann::ordered_json& data) const
{
    return ModuleRead::listSize(data, "previewItems") > 0 ||
           ModuleRead::testedMap(data, "actionQueue") != nullptr;
}

HomeWidget EngagementQueueWidgetProvider::buildCard(const nlohmann::ordered_json& data) const
{
    const qint64 n = ModuleRead::queuedOrPreviewed(data);
    HomeWidget::Fields fields = baseFields(QStringLiteral("engagement_queue"), data);
    fields.title = QStringLiteral("Public Comments");
    fields.priority = WidgetPriority::high;
    fields.icon = WidgetGlyphs::messageCircle;
    fields.subtitle =
        n == 0 ? QStringLiteral("All caught up")
               : ModuleRead::counted(n, QStringLiteral("comment · proposed replies ready"),
                                     QStringLiteral("comments · proposed replies ready"));
    return HomeWidget(std::move(fields));
}
