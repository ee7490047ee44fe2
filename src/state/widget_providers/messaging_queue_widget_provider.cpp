#include "state/widget_providers/messaging_queue_widget_provider.h"

#include <nlohmann/json.hpp>

MessagingQueueWidgetProvider::MessagingQueueWidgetProvider()
    : ModuleWidgetProvider(QStringLiteral("messaging_queue"), 31,
                           QStringLiteral("MessagingQueueProvider"))
{
}

bool MessagingQueueWidgetProvider::offersCard(const nlohmann::ordered_json& data) const
{
    return ModuleRead::listSize(data, "previewItems") > 0 ||
           ModuleRead::testedMap(data, "actionQueue") != nullptr;
}

HomeWidget MessagingQueueWidgetProvider::buildCard(const nlohmann::ordered_json& data) const
{
    const qint64 n = ModuleRead::queuedOrPreviewed(data);
    HomeWidget::Fields fields = baseFields(QStringLiteral("messaging_queue"), data);
    fields.title = QStringLiteral("Direct Messages");
    fields.priority = WidgetPriority::high;
    fields.icon = WidgetGlyphs::messageSquare;
    fields.subtitle =
        n == 0 ? QStringLiteral("All caught up")
               : ModuleRead::counted(n, QStringLiteral("message · proposed replies ready"),
                                     QStringLiteral("messages · proposed replies ready"));
    return HomeWidget(std::move(fields));
}
