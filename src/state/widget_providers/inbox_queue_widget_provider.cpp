#include "state/widget_providers/inbox_queue_widget_provider.h"

#include <nlohmann/json.hpp>

InboxQueueWidgetProvider::InboxQueueWidgetProvider()
    : ModuleWidgetProvider(QStringLiteral("inbox_queue"), 33, QStringLiteral("InboxQueueProvider"))
{
}

bool InboxQueueWidgetProvider::offersCard(const nlohmann::ordered_json& data) const
{
    return ModuleRead::listSize(data, "previewItems") > 0 ||
           ModuleRead::testedMap(data, "analysis") != nullptr;
}

HomeWidget InboxQueueWidgetProvider::buildCard(const nlohmann::ordered_json& data) const
{
    const qint64 items = ModuleRead::listSize(data, "previewItems");
    HomeWidget::Fields fields = baseFields(QStringLiteral("inbox_queue"), data);
    fields.title = QStringLiteral("Inbox queue");
    fields.priority = WidgetPriority::high;
    fields.icon = WidgetGlyphs::inbox;
    fields.actionLabel = QStringLiteral("Review");
    fields.actionRoute = QStringLiteral("/approvals?lens=email");
    if (auto headline = ModuleRead::analysisHeadline(data)) {
        fields.subtitle = std::move(headline);
    } else if (items == 0) {
        fields.subtitle = QStringLiteral("Inbox is clear");
    } else {
        fields.subtitle =
            ModuleRead::counted(items, QStringLiteral("email ready for your decision"),
                                QStringLiteral("emails ready for your decision"));
    }
    return HomeWidget(std::move(fields));
}
