#include "state/literal_send_binding.h"

namespace {

LiteralSendBinding routeOf(const char* kind, const char* channelLabel, QString recipientLabel,
                           QHash<QString, QString> target, LiteralSendBinding::OnSent onSent)
{
    LiteralSendBinding route;
    route.kind = QLatin1String(kind);
    route.channelLabel = QLatin1String(channelLabel);
    route.recipientLabel = std::move(recipientLabel);
    route.target = std::move(target);
    route.onSent = std::move(onSent);
    return route;
}

} // namespace

LiteralSendBinding LiteralSendBinding::fbDm(QString conversationId, QString pageId,
                                            QString recipientId, QString recipientLabel,
                                            OnSent onSent)
{
    return routeOf("fb_dm", "Messenger", std::move(recipientLabel),
                   {{QStringLiteral("conversationId"), std::move(conversationId)},
                    {QStringLiteral("pageId"), std::move(pageId)},
                    {QStringLiteral("recipientId"), std::move(recipientId)}},
                   std::move(onSent));
}

LiteralSendBinding LiteralSendBinding::igDm(QString conversationId, QString pageId,
                                            QString igAccountId, QString recipientId,
                                            QString recipientLabel, OnSent onSent)
{
    LiteralSendBinding route =
        routeOf("ig_dm", "Instagram DM", std::move(recipientLabel),
                {{QStringLiteral("conversationId"), std::move(conversationId)},
                 {QStringLiteral("pageId"), std::move(pageId)},
                 {QStringLiteral("recipientId"), std::move(recipientId)}},
                std::move(onSent));
    if (!igAccountId.isEmpty()) {
        route.target.insert(QStringLiteral("igAccountId"), std::move(igAccountId));
    }
    return route;
}

LiteralSendBinding LiteralSendBinding::whatsappDm(QString contactPhone, QString recipientLabel,
                                                  OnSent onSent)
{
    return routeOf("whatsapp_dm", "WhatsApp", std::move(recipientLabel),
                   {{QStringLiteral("contactPhone"), std::move(contactPhone)}}, std::move(onSent));
}
