#include "models/pending_action_record.h"

#include "utils/json_read.h"

#include <QStringList>

namespace PendingActionRecord {

namespace {

void appendTextFormForRecord(QString& out, const Json& value, int depth)
{
    if (depth > JsonRead::kMaxDepth) {
        out += QStringLiteral("…");
        return;
    }
    switch (value.type()) {
    case Json::value_t::string:
        out += QString::fromStdString(value.get<std::string>());
        return;
    case Json::value_t::null:
        out += QStringLiteral("null");
        return;
    case Json::value_t::array: {
        out += QLatin1Char('[');
        bool first = true;
        for (const Json& item : value) {
            if (!first) {
                out += QStringLiteral(", ");
            }
            first = false;
            appendTextFormForRecord(out, item, depth + 1);
        }
        out += QLatin1Char(']');
        return;
    }
    case Json::value_t::object: {
        out += QLatin1Char('{');
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            if (!first) {
                out += QStringLiteral(", ");
            }
            first = false;
            out += QString::fromStdString(key) + QStringLiteral(": ");
            appendTextFormForRecord(out, item, depth + 1);
        }
        out += QLatin1Char('}');
        return;
    }
    default:
        // Numbers and flags: the JSON printing keeps 5.0 apart from 5.
        out += QString::fromStdString(value.dump());
        return;
    }
}

const Json* presentValueForRecord(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}

QList<Json> mediaOfTypeForRecord(const Json& record, const char* type)
{
    QList<Json> out;
    for (const Json& item : mediaItems(record)) {
        const Json* kind = presentValueForRecord(item, "type");
        if (kind && kind->is_string() && kind->get<std::string>() == type) {
            out.append(item);
        }
    }
    return out;
}

} // namespace

QString textForm(const Json& value)
{
    QString out;
    appendTextFormForRecord(out, value, 0);
    return out;
}

QString text(const Json& object, const char* key)
{
    const Json* value = presentValueForRecord(object, key);
    return value ? textForm(*value) : QString();
}

std::optional<QString> firstPresent(const Json& object, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        if (const Json* value = presentValueForRecord(object, key)) {
            return textForm(*value);
        }
    }
    return std::nullopt;
}

Json objectAt(const Json& object, const char* key)
{
    const Json* value = presentValueForRecord(object, key);
    return value && value->is_object() ? *value : Json::object();
}

QList<Json> objectList(const Json& object, const char* key)
{
    QList<Json> out;
    const Json* value = presentValueForRecord(object, key);
    if (!value || !value->is_array()) {
        return out;
    }
    for (const Json& item : *value) {
        if (item.is_object()) {
            out.append(item);
        }
    }
    return out;
}

Json payload(const Json& record)
{
    return objectAt(record, "payload");
}

QString actionType(const Json& record)
{
    const Json* value = presentValueForRecord(record, "actionType");
    return value ? textForm(*value).toUpper() : QStringLiteral("BROADCAST_POST");
}

QString status(const Json& record)
{
    return text(record, "status");
}

bool isProcessedStatus(const QString& status)
{
    return status == QLatin1String("APPROVED") || status == QLatin1String("REJECTED") ||
           status == QLatin1String("EXPIRED");
}

bool isProcessed(const Json& record)
{
    return isProcessedStatus(status(record));
}

QList<Json> recipientObjects(const Json& record)
{
    return objectList(payload(record), "recipients");
}

ContentKind contentKindOf(const Json& record)
{
    if (!recipientObjects(record).isEmpty()) {
        return ContentKind::recipients;
    }
    const QString type = actionType(record);
    static const QList<std::pair<const char*, ContentKind>> kinds{
        {"COMMENT_REPLY", ContentKind::commentReply},
        {"DM_REPLY", ContentKind::dmReply},
        {"REVIEW_REPLY", ContentKind::reviewReply},
        {"EMAIL_REPLY", ContentKind::emailReply},
        {"GENERIC", ContentKind::generic},
        {"AGENT_INTERRUPT", ContentKind::agentInterrupt},
        {"DECISION_DRAFT", ContentKind::decisionDraft},
        {"AD_SPEND_CHANGE", ContentKind::adSpendChange},
        {"BUDGET_SHIFT", ContentKind::budgetShift},
        {"CALENDAR_RSVP", ContentKind::calendarRsvp},
        {"CALENDAR_PROPOSE_NEW_TIME", ContentKind::calendarRsvp},
        {"CALENDAR_CONFLICT", ContentKind::calendarConflict},
        {"CALENDAR_CREATE", ContentKind::calendarAction},
        {"CALENDAR_UPDATE", ContentKind::calendarAction},
        {"CALENDAR_DELETE", ContentKind::calendarAction},
    };
    for (const auto& [name, kind] : kinds) {
        if (type == QLatin1String(name)) {
            return kind;
        }
    }
    return ContentKind::broadcastPost;
}

std::optional<QString> replyDraft(const Json& record)
{
    const QString type = actionType(record);
    if (type != QLatin1String("DM_REPLY") && type != QLatin1String("COMMENT_REPLY")) {
        return std::nullopt;
    }
    return text(payload(record), "draftText");
}

bool isWhatsappTemplateMode(const Json& payload)
{
    return text(payload, "platform").toLower() == QLatin1String("whatsapp") &&
           text(payload, "messageMode") == QLatin1String("template-required");
}

bool composerEligible(const Json& record)
{
    const QString type = actionType(record);
    if (type != QLatin1String("DM_REPLY") && type != QLatin1String("COMMENT_REPLY")) {
        return false;
    }
    if (status(record).toUpper() != QLatin1String("PENDING")) {
        return false;
    }
    const Json data = payload(record);
    if (isWhatsappTemplateMode(data)) {
        return false;
    }
    const Json* recipients = presentValueForRecord(data, "recipients");
    return !(recipients && recipients->is_array() && !recipients->empty());
}

JsonObject serialize(const QString& id, const Json& record)
{
    Json out = Json::object();
    out["id"] = id.toStdString();
    for (const char* key : {"actionType", "platform", "status", "title"}) {
        if (const Json* value = presentValueForRecord(record, key)) {
            if (JsonRead::nestsWithin(*value)) {
                out[key] = *value;
            }
        }
    }
    return JsonObject(std::move(out));
}

Json mergeRegenerated(const Json& record, const Json& data)
{
    Json out = record.is_object() ? record : Json::object();
    for (const char* key : {"status", "payload", "updatedAt"}) {
        if (const Json* value = presentValueForRecord(data, key)) {
            out[key] = *value;
        }
    }
    return out;
}

QString contentText(const Json& record)
{
    const Json* content = presentValueForRecord(record, "content");
    if (!content) {
        return {};
    }
    if (!content->is_object()) {
        return textForm(*content);
    }
    if (const Json* value = presentValueForRecord(*content, "text")) {
        return textForm(*value);
    }
    return text(*content, "caption");
}

QList<Json> mediaItems(const Json& record)
{
    return objectList(objectAt(record, "content"), "media");
}

QList<Json> imageItems(const Json& record)
{
    return mediaOfTypeForRecord(record, "IMAGE");
}

QList<Json> videoItems(const Json& record)
{
    return mediaOfTypeForRecord(record, "VIDEO");
}

QList<Json> documentItems(const Json& record)
{
    return objectList(objectAt(record, "content"), "documents");
}

QString platformName(const Json& record)
{
    const Json config = objectAt(record, "platformConfig");
    if (const Json* name = presentValueForRecord(config, "platformName")) {
        return textForm(*name);
    }
    if (const Json* platform = presentValueForRecord(record, "platform")) {
        return textForm(*platform).toUpper();
    }
    return QStringLiteral("Platform");
}

bool supportsApiPosting(const Json& record)
{
    const Json config = objectAt(record, "platformConfig");
    const Json* flag = presentValueForRecord(config, "supportsApiPosting");
    return flag && flag->is_boolean() && flag->get<bool>();
}

std::optional<QString> platformWebUrl(const Json& record)
{
    return firstPresent(objectAt(record, "platformConfig"), {"platformWebUrl"});
}

std::optional<QString> platformAppScheme(const Json& record)
{
    return firstPresent(objectAt(record, "platformConfig"), {"platformAppScheme"});
}

QString broadcastTitle(const Json& record)
{
    const std::optional<QString> who = firstPresent(record, {"leaderName", "invokingUserId"});
    if (!who || who->isEmpty()) {
        return QStringLiteral("Approval requested");
    }
    return *who + QStringLiteral(" is requesting your approval");
}

QString broadcastDetailLine(const Json& record)
{
    QStringList parts;
    const QString action = text(record, "action").toUpper();
    for (const QString& part : {action, text(record, "campaignName"), status(record)}) {
        if (!part.isEmpty()) {
            parts.append(part);
        }
    }
    return parts.join(QStringLiteral(" • "));
}

QString manualPostInstruction(const Json& record)
{
    const QString name = platformName(record);
    if (name.isEmpty()) {
        return QStringLiteral(
            "Once you have posted this on the platform, mark it done here so I can track it.");
    }
    return QStringLiteral("Once you have posted this on ") + name +
           QStringLiteral(", mark it done here so I can track it.");
}

} // namespace PendingActionRecord
