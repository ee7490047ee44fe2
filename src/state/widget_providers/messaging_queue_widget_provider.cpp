#include "state/widget_providers/messaging_queue_widget_provider.h"

MessagingQueueWidgetProvider::MessagingQueueWidgetProvider()
    : ReplyQueueWidgetProvider({.moduleId = QStringLiteral("messaging_queue"),
                                .priority = 31,
                                .tag = QStringLiteral("MessagingQueueProvider"),
                                .title = QStringLiteral("Direct Messages"),
                                .icon = WidgetGlyphs::messageSquare,
                                .one = QStringLiteral("message"),
                                .many = QStringLiteral("messages")})
{
}
