#include "models/message.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

MessageDirection readDirection(const Json& json)
{
    if (JsonRead::find(json, "direction")) {
        return messageDirectionFromWire(JsonRead::optionalText(json, "direction"))
            .value_or(MessageDirection::Outbound);
    }
    const Json* role = JsonRead::find(json, "role");
    if (!role) {
        return MessageDirection::Outbound;
    }
    return role->is_string() && role->get_ref<const std::string&>() == "user"
               ? MessageDirection::Outbound
               : MessageDirection::Inbound;
}

// The metadata object, with a non-empty top-level "artifacts" list (its object elements) put in
// place of its own "artifacts" entry.
std::optional<JsonObject> readMetadata(const Json& json)
{
    const Json* artifacts = JsonRead::find(json, "artifacts");
    if (artifacts && artifacts->is_array() && !artifacts->empty()) {
        auto objects = Json::array();
        for (const Json& element : *artifacts) {
            if (element.is_object()) {
                objects.push_back(element);
            }
        }
        const Json* metadata = JsonRead::lenientObject(json, "metadata");
        Json merged = metadata ? *metadata : Json::object();
        merged["artifacts"] = std::move(objects);
        return JsonObject(std::move(merged));
    }
    return JsonObject::copyOf(json, "metadata");
}

std::optional<QString> readReasoning(const std::optional<JsonObject>& metadata, const Json& json)
{
    const Json* segments = metadata ? metadata->find("thinkingSegments") : nullptr;
    if (segments && segments->is_array()) {
        QStringList kept;
        for (const Json& segment : *segments) {
            const std::optional<QString> text = JsonRead::lenientText(segment, "reasoning");
            if (text && !text->trimmed().isEmpty()) {
                kept.append(*text);
            }
        }
        if (!kept.isEmpty()) {
            return kept.join(QStringLiteral("\n\n"));
        }
    }
    return JsonRead::lenientText(json, "reasoning");
}

} // namespace

Message Message::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    const MessageType type =
        messageTypeFromWire(optionalText(json, "type")).value_or(MessageType::Text);
    const MessageDirection direction = readDirection(json);
    const Status status = statusFromWire(optionalText(json, "status")).value_or(Status::Active);
    std::optional<JsonObject> metadata = readMetadata(json);
    QString id = strictText(json, "id");
    QString conversationId = strictText(json, "conversationId");
    QString content = strictText(json, "content");
    const Timestamp createdAt = strictTime(json, "createdAt").value_or(Timestamp::now());
    const Timestamp updatedAt = strictTime(json, "updatedAt").value_or(Timestamp::now());
    std::optional<QString> messageType =
        optionalText(json, find(json, "type") ? "type" : "messageType");
    std::optional<QString> interruptId;
    if (const Json* rawMetadata = lenientObject(json, "metadata")) {
        readNested("metadata", [&] { interruptId = optionalText(*rawMetadata, "interruptId"); });
    }
    std::optional<QString> reasoning = readReasoning(metadata, json);
    return Message({
        .id = std::move(id),
        .conversationId = std::move(conversationId),
        .content = std::move(content),
        .type = type,
        .direction = direction,
        .metadata = std::move(metadata),
        .status = status,
        .createdAt = createdAt,
        .updatedAt = updatedAt,
        .messageType = std::move(messageType),
        .interruptId = std::move(interruptId),
        .reasoning = std::move(reasoning),
        .attachments = optionalObjectList<Attachment>(json, "attachments"),
        .sentBy = optionalText(json, "sentBy"),
        .senderName = optionalText(json, "senderName"),
    });
}

nlohmann::ordered_json Message::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["id"] = JsonWrite::text(m_f.id);
    json["conversationId"] = JsonWrite::text(m_f.conversationId);
    json["content"] = JsonWrite::text(m_f.content);
    json["type"] = JsonWrite::text(wireText(m_f.type));
    json["direction"] = JsonWrite::text(wireText(m_f.direction));
    json["metadata"] = m_f.metadata ? m_f.metadata->json() : nlohmann::ordered_json();
    json["status"] = JsonWrite::text(wireText(m_f.status));
    json["createdAt"] = JsonWrite::time(m_f.createdAt);
    json["updatedAt"] = JsonWrite::time(m_f.updatedAt);
    json["messageType"] = JsonWrite::text(m_f.messageType);
    json["interruptId"] = JsonWrite::text(m_f.interruptId);
    if (m_f.reasoning) {
        json["reasoning"] = JsonWrite::text(m_f.reasoning);
    }
    if (m_f.attachments) {
        auto list = nlohmann::ordered_json::array();
        for (const Attachment& attachment : *m_f.attachments) {
            list.push_back(attachment.toJson());
        }
        json["attachments"] = std::move(list);
    }
    if (m_f.sentBy) {
        json["sentBy"] = JsonWrite::text(m_f.sentBy);
    }
    if (m_f.senderName) {
        json["senderName"] = JsonWrite::text(m_f.senderName);
    }
    return json;
}

Message Message::copyWith(const Changes& changes) const
{
    Fields f = m_f;
    f.content = changes.content.value_or(f.content);
    f.conversationId = changes.conversationId.value_or(f.conversationId);
    f.id = changes.id.value_or(f.id);
    if (changes.interruptId) {
        f.interruptId = changes.interruptId;
    }
    if (changes.messageType) {
        f.messageType = changes.messageType;
    }
    if (changes.metadata) {
        f.metadata = changes.metadata;
    }
    if (changes.reasoning) {
        f.reasoning = changes.reasoning;
    }
    f.status = changes.status.value_or(f.status);
    f.updatedAt = changes.updatedAt.value_or(f.updatedAt);
    return Message(std::move(f));
}

QString Message::role() const
{
    if (m_f.metadata) {
        if (const Json* role = m_f.metadata->find("role"); role && role->is_string()) {
            return QString::fromStdString(role->get_ref<const std::string&>());
        }
    }
    return m_f.direction == MessageDirection::Outbound ? QStringLiteral("user")
                                                       : QStringLiteral("assistant");
}
