#include "models/conversation.h"

#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

QList<BoundArtifact> readOpenArtifacts(const Json& json)
{
    QList<BoundArtifact> artifacts;
    const Json* value = JsonRead::find(json, "openArtifacts");
    if (value && value->is_array()) {
        JsonRead::readObjectList(json, "openArtifacts", [&](const Json& element) {
            artifacts.append(BoundArtifact::fromJson(element));
        });
    }
    return artifacts;
}

} // namespace

Conversation Conversation::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    QString id = strictText(json, "id");
    QString userId = strictText(json, "userId");
    QString title = strictText(json, "title");
    const ConversationSource source = conversationSourceFromWire(optionalText(json, "source"))
                                          .value_or(ConversationSource::Others);
    std::optional<QString> sourceUrl = optionalText(json, "sourceUrl");
    std::optional<QString> sourceId = optionalText(json, "sourceId");
    const Status status = statusFromWire(optionalText(json, "status")).value_or(Status::Active);
    const Timestamp createdAt = strictTime(json, "createdAt").value_or(Timestamp::now());
    const Timestamp updatedAt = strictTime(json, "updatedAt").value_or(Timestamp::now());
    std::optional<QList<Message>> messages = optionalObjectList<Message>(json, "messages");
    const std::optional<qint64> totalMessages = optionalInt(json, "totalMessages");
    const std::optional<qint64> page = optionalInt(json, "page");
    const std::optional<qint64> limit = optionalInt(json, "limit");
    return Conversation({
        .id = std::move(id),
        .userId = std::move(userId),
        .title = std::move(title),
        .source = source,
        .sourceUrl = std::move(sourceUrl),
        .sourceId = std::move(sourceId),
        .status = status,
        .createdAt = createdAt,
        .updatedAt = updatedAt,
        .messages = std::move(messages),
        .totalMessages = totalMessages,
        .page = page,
        .limit = limit,
        .openArtifacts = readOpenArtifacts(json),
        .metadata = JsonObject::copyOf(json, "metadata"),
        .draftEntityType = lenientText(json, "draftEntityType"),
        .draftEntityId = lenientText(json, "draftEntityId"),
    });
}

nlohmann::ordered_json Conversation::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["id"] = JsonWrite::text(m_f.id);
    json["userId"] = JsonWrite::text(m_f.userId);
    json["title"] = JsonWrite::text(m_f.title);
    json["source"] = JsonWrite::text(wireText(m_f.source));
    json["sourceUrl"] = JsonWrite::text(m_f.sourceUrl);
    json["sourceId"] = JsonWrite::text(m_f.sourceId);
    json["status"] = JsonWrite::text(wireText(m_f.status));
    json["createdAt"] = JsonWrite::time(m_f.createdAt);
    json["updatedAt"] = JsonWrite::time(m_f.updatedAt);
    if (m_f.messages) {
        auto list = nlohmann::ordered_json::array();
        for (const Message& message : *m_f.messages) {
            list.push_back(message.toJson());
        }
        json["messages"] = std::move(list);
    } else {
        json["messages"] = nullptr;
    }
    if (m_f.totalMessages) {
        json["totalMessages"] = *m_f.totalMessages;
    }
    if (m_f.page) {
        json["page"] = *m_f.page;
    }
    if (m_f.limit) {
        json["limit"] = *m_f.limit;
    }
    if (!m_f.openArtifacts.isEmpty()) {
        auto list = nlohmann::ordered_json::array();
        for (const BoundArtifact& artifact : m_f.openArtifacts) {
            list.push_back(artifact.toJson());
        }
        json["openArtifacts"] = std::move(list);
    }
    if (m_f.metadata) {
        json["metadata"] = m_f.metadata->json();
    }
    if (m_f.draftEntityType) {
        json["draftEntityType"] = JsonWrite::text(m_f.draftEntityType);
    }
    if (m_f.draftEntityId) {
        json["draftEntityId"] = JsonWrite::text(m_f.draftEntityId);
    }
    return json;
}

std::optional<SetupSessionContext> Conversation::setupSessionContext() const
{
    const bool isSetup =
        m_f.source == ConversationSource::SetupSession ||
        (m_f.draftEntityType.value_or(QString()) == u"strategy" && m_f.draftEntityId);
    if (!isSetup || !m_f.metadata) {
        return std::nullopt;
    }
    const std::optional<QString> kind = JsonRead::lenientText(m_f.metadata->json(), "kind");
    if (!kind || kind->isEmpty()) {
        return std::nullopt;
    }
    // "kind" is text here, the one entry whose type can fail the reading.
    return SetupSessionContext::fromMetadata(*m_f.metadata);
}

std::optional<ScreenSnapshot> Conversation::screenSnapshot() const
{
    const Json* stored = m_f.metadata ? m_f.metadata->find("screenSnapshot") : nullptr;
    if (!stored || !stored->is_object()) {
        return std::nullopt;
    }
    QString error;
    std::optional<ScreenSnapshot> snapshot = JsonRead::tryFromJson<ScreenSnapshot>(*stored, &error);
    if (!snapshot) {
        debugPrint(lcChat(),
                   QStringLiteral("[Conversation] stored screen snapshot unreadable: ") + error);
    }
    return snapshot;
}

QString Conversation::sourceAsString() const
{
    return wireText(m_f.source);
}
