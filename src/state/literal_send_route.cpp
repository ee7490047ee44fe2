#include "state/literal_send_route.h"

namespace {

LiteralSendRoute routeOf(const char* kind, const char* channelLabel, QString recipientLabel,
                         QHash<QString, QString> target, LiteralSendRoute::OnSent onSent)
{
    LiteralSendRoute route;
    route.kind = QLatin1String(kind);
    route.binding.channelLabel = QLatin1String(channelLabel);
    route.binding.recipientLabel = std::move(recipientLabel);
    route.target = std::move(target);
    route.onSent = std::move(onSent);
    return route;
}

} // namespace

LiteralSendRoute LiteralSendRoute::fbDm(QString conversationId, QString pageId, QString recipientId,
                                        QString recipientLabel, OnSent onSent)
{
    return routeOf("fb_dm", "Messenger", std::move(recipientLabel),
                   {{QStringLiteral("conversationId"), std::move(conversationId)},
                    {QStringLiteral("pageId"), std::move(pageId)},
                    {QStringLiteral("recipientId"), std::move(recipientId)}},
                   std::move(onSent));
}

LiteralSendRoute LiteralSendRoute::igDm(QString conversationId, QString pageId, QString igAccountId,
                                        QString recipientId, QString recipientLabel, OnSent onSent)
{
    LiteralSendRoute route = routeOf("ig_dm", "Instagram DM", std::move(recipientLabel),
                                     {{QStringLiteral("conversationId"), std::move(conversationId)},
                                      {QStringLiteral("pageId"), std::move(pageId)},
                                      {QStringLiteral("recipientId"), std::move(recipientId)}},
                                     std::move(onSent));
    if (!igAccountId.isEmpty()) {
        route.target.insert(QStringLiteral("igAccountId"), std::move(igAccountId));
    }
    return route;
}

LiteralSendRoute LiteralSendRoute::whatsappDm(QString contactPhone, QString recipientLabel,
                                              OnSent onSent)
{
    return routeOf("whatsapp_dm", "WhatsApp", std::move(recipientLabel),
                   {{QStringLiteral("contactPhone"), std::move(contactPhone)}}, std::move(onSent));
}
