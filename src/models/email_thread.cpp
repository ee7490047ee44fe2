#include "models/email_thread.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

Timestamp emailLocalTime(const Json& json, const char* key)
{
    const std::optional<QString> text = JsonRead::optionalText(json, key);
    const std::optional<Timestamp> time = text ? Timestamp::parseIso8601(*text) : std::nullopt;
    return time.value_or(Timestamp()).toLocal();
}

QString emailDisplayFrom(const std::optional<QString>& name, const QString& address)
{
    return name && !name->trimmed().isEmpty() ? *name : address;
}

} // namespace

EmailThread EmailThread::fromJson(const Json& json)
{
    using namespace JsonRead;
    requireObject(json);
    EmailThread thread;
    thread.threadKey = strictText(json, "threadKey");
    thread.platform = strictText(json, "platform", QStringLiteral("GMAIL"));
    thread.subject = strictText(json, "subject");
    thread.fromAddress = strictText(json, "fromAddress");
    thread.fromName = optionalText(json, "fromName");
    thread.snippet = optionalText(json, "snippet");
    thread.receivedAt = emailLocalTime(json, "receivedAt");
    thread.messageCount = truncatedNumber(json, "messageCount").value_or(1);
    thread.hasAttachments = strictFlag(json, "hasAttachments");
    thread.needsAttention = strictFlag(json, "needsAttention");
    thread.pendingActionId = optionalText(json, "pendingActionId");
    for (const char* key : {"threadId", "provider", "classification", "classificationReason"}) {
        (void)optionalText(json, key);
    }
    return thread;
}

QString EmailThread::displayFrom() const
{
    return emailDisplayFrom(fromName, fromAddress);
}

EmailMessageItem EmailMessageItem::fromJson(const Json& json)
{
    using namespace JsonRead;
    requireObject(json);
    EmailMessageItem message;
    message.fromAddress = strictText(json, "fromAddress");
    message.fromName = optionalText(json, "fromName");
    message.toAddresses = textElements(json, "toAddresses");
    message.bodyText = strictText(json, "bodyText");
    message.receivedAt = emailLocalTime(json, "receivedAt");
    message.hasAttachments = strictFlag(json, "hasAttachments");
    for (const char* key :
         {"id", "platform", "subject", "snippet", "classification", "classificationReason"}) {
        (void)optionalText(json, key);
    }
    (void)textElements(json, "ccAddresses");
    return message;
}

QString EmailMessageItem::displayFrom() const
{
    return emailDisplayFrom(fromName, fromAddress);
}

EmailThreadDetail EmailThreadDetail::fromJson(const Json& json)
{
    using namespace JsonRead;
    requireObject(json);
    EmailThreadDetail detail;
    detail.subject = strictText(json, "subject");
    forEachObject(json, "messages", [&](const Json& element) {
        detail.messages.append(EmailMessageItem::fromJson(element));
    });
    if (const Json* pending = lenientObject(json, "pendingAction")) {
        readNested("pendingAction", [&] {
            detail.pendingActionId = optionalText(*pending, "id");
            (void)optionalText(*pending, "status");
        });
    }
    (void)optionalText(json, "threadKey");
    (void)optionalText(json, "platform");
    (void)truncatedNumber(json, "hotWindowDays");
    return detail;
}
