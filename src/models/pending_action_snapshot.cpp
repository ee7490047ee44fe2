#include "models/pending_action_snapshot.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

std::optional<QString> notBlank(const std::optional<QString>& text)
{
    if (text && !text->trimmed().isEmpty()) {
        return text;
    }
    return std::nullopt;
}

std::optional<QString> notEmpty(const std::optional<QString>& text)
{
    if (text && !text->isEmpty()) {
        return text;
    }
    return std::nullopt;
}

} // namespace

PendingActionSnapshot::PendingActionSnapshot(Fields fields)
    : m_fields(std::move(fields))
{
}

PendingActionSnapshot PendingActionSnapshot::fromJson(const nlohmann::ordered_json& json)
{
    Fields fields;
    fields.id = JsonRead::anyAsText(json, "id").value_or(QString());
    fields.status = JsonRead::anyAsText(json, "status").value_or(QStringLiteral("PENDING"));
    if (std::optional<Timestamp> created = JsonRead::lenientTime(json, "createdAt")) {
        fields.createdAt = created->toLocal();
    } else {
        fields.createdAt = Timestamp::now();
    }
    fields.rejectionReason = JsonRead::lenientText(json, "rejectionReason");
    fields.payload = JsonObject::copyOf(json, "payload").value_or(JsonObject());
    return PendingActionSnapshot(std::move(fields));
}

std::optional<QString> PendingActionSnapshot::payloadText(const char* key) const
{
    return JsonRead::lenientText(m_fields.payload.json(), key);
}

std::optional<QString> PendingActionSnapshot::draftText() const
{
    return payloadText("draftText");
}

std::optional<QString> PendingActionSnapshot::contactDisplay() const
{
    return payloadText("contactDisplay");
}

std::optional<QString> PendingActionSnapshot::contactPhone() const
{
    return payloadText("contactPhone");
}

QString PendingActionSnapshot::recipientDisplay() const
{
    if (std::optional<QString> name = notBlank(contactDisplay())) {
        return *name;
    }
    if (std::optional<QString> phone = notBlank(contactPhone())) {
        return *phone;
    }
    return QStringLiteral("this contact");
}

std::optional<QString> PendingActionSnapshot::channel() const
{
    if (std::optional<QString> channel = notEmpty(payloadText("channel"))) {
        return channel;
    }
    if (std::optional<QString> platform = notEmpty(payloadText("platform"))) {
        return platform->toLower();
    }
    return std::nullopt;
}

QString PendingActionSnapshot::channelDisplay() const
{
    const QString word = channel().value_or(QString());
    if (word == u"whatsapp") {
        return QStringLiteral("WhatsApp");
    }
    if (word == u"instagram") {
        return QStringLiteral("Instagram DM");
    }
    if (word == u"facebook" || word == u"messenger") {
        return QStringLiteral("Messenger");
    }
    return QStringLiteral("this channel");
}

PendingActionSnapshot PendingActionSnapshot::copyWith(const QString& status) const
{
    Fields fields = m_fields;
    fields.status = status;
    fields.inFlight = true;
    return PendingActionSnapshot(std::move(fields));
}
