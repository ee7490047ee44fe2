#include "state/literal_dispatcher.h"

#include "services/rest/messaging/literal_send_error.h"
#include "services/rest/messaging/social_messaging_service.h"
#include "services/rest/messaging/whatsapp_messaging_service.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QHash>

#include <functional>
#include <optional>

namespace {

using Sender = std::function<QCoro::Task<void>(const LiteralSendBinding& route, const QString& text,
                                               qsizetype attachmentCount)>;

QString required(const LiteralSendBinding& route, const QString& key)
{
    const QString value = route.target.value(key);
    if (value.isEmpty()) {
        throw LiteralSendError(QStringLiteral("Literal send for kind=") + route.kind +
                               QStringLiteral(" has no ") + key);
    }
    return value;
}

std::optional<QString> optional(const LiteralSendBinding& route, const QString& key)
{
    const QString value = route.target.value(key);
    return value.isEmpty() ? std::nullopt : std::optional(value);
}

void noteIgnoredAttachments(const char* channel, qsizetype count)
{
    if (count > 0) {
        debugPrint(lcUi(), QStringLiteral("[LiteralDispatcher] ") + QLatin1String(channel) +
                               QStringLiteral(" ignoring ") + QString::number(count) +
                               QStringLiteral(" attachment(s) — Phase 2 work."));
    }
}

// The social-messaging reply of a Messenger or Instagram route; every id is read before
// anything is sent.
QCoro::Task<void> sendSocial(const LiteralSendBinding& route, const QString& text, qsizetype count,
                             bool instagram)
{
    const QString conversationId = required(route, QStringLiteral("conversationId"));
    const QString pageId = required(route, QStringLiteral("pageId"));
    const QString recipientId = required(route, QStringLiteral("recipientId"));
    const std::optional<QString> igAccountId =
        instagram ? optional(route, QStringLiteral("igAccountId")) : std::nullopt;
    noteIgnoredAttachments(instagram ? "IG DM" : "FB DM", count);
    return SocialMessagingService::sendReply(conversationId, text, pageId,
                                             instagram ? QStringLiteral("instagram")
                                                       : QStringLiteral("facebook"),
                                             recipientId, igAccountId);
}

QCoro::Task<void> sendWhatsApp(const LiteralSendBinding& route, const QString& text,
                               qsizetype count)
{
    const QString phone = required(route, QStringLiteral("contactPhone"));
    const std::optional<QString> account = optional(route, QStringLiteral("platformAccountId"));
    noteIgnoredAttachments("WhatsApp DM", count);
    return WhatsAppMessagingService::sendReply(phone, text, account);
}

const QHash<QString, Sender>& senders()
{
    static const QHash<QString, Sender> kTable = {
        {QStringLiteral("whatsapp_dm"), &sendWhatsApp},
        {QStringLiteral("fb_dm"),
         [](const LiteralSendBinding& route, const QString& text, qsizetype count) {
             return sendSocial(route, text, count, false);
         }},
        {QStringLiteral("ig_dm"),
         [](const LiteralSendBinding& route, const QString& text, qsizetype count) {
             return sendSocial(route, text, count, true);
         }},
    };
    return kTable;
}

} // namespace

QCoro::Task<void> LiteralDispatcher::send(LiteralSendBinding route, QString text,
                                          QList<Attachment> attachments)
{
    const auto sender = senders().constFind(route.kind);
    if (sender == senders().cend()) {
        throw LiteralSendError(
            QStringLiteral("No literal-send route for kind=") + route.kind +
            QStringLiteral(". Phase 2/3 channel — register a sender in LiteralDispatcher._table."));
    }
    QCoro::Task<void> sending = (*sender)(route, text, attachments.size());
    co_await std::move(sending);
    if (route.onSent) {
        route.onSent(text);
    }
}
