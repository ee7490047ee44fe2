#include "state/widget_providers/engagement_queue_widget_provider.h"

EngagementQueueWidgetProvider::EngagementQueueWidgetProvider()
    : ReplyQueueWidgetProvider({.moduleId = QStringLiteral("engagement_queue"),
                                .priority = 30,
                                .tag = QStringLiteral("EngagementQueueProvider"),
                                .title = QStringLiteral("Public Comments"),
                                .icon = WidgetGlyphs::messageCircle,
                                .one = QStringLiteral("comment"),
                                .many = QStringLiteral("comments")})
{
}
