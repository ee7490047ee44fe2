#include "models/message.h"

#include "models/metadata_reading.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

#include <algorithm>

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
                JsonRead::requireWithinDepth(element, "artifacts");
                objects.push_back(element);
            }
        }
        const Json* metadata = JsonRead::lenientObject(json, "metadata");
        if (metadata) {
            JsonRead::requireWithinDepth(*metadata, "metadata");
        }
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

// The metadata, or an empty object when there is none.
const Json& metadataOf(const std::optional<JsonObject>& metadata)
{
    static const Json kEmpty = Json::object();
    return metadata ? metadata->json() : kEmpty;
}

// The non-empty list under key, else null.
const Json* nonEmptyList(const Json& object, const char* key)
{
    const Json* list = JsonRead::find(object, key);
    return list && list->is_array() && !list->empty() ? list : nullptr;
}

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

std::optional<QString> nonBlankText(const Json& object, const char* key)
{
    std::optional<QString> text = JsonRead::lenientText(object, key);
    if (text && isBlank(*text)) {
        return std::nullopt;
    }
    return text;
}

// A step object whose "message" is text; other step entries count for nothing.
bool isStep(const Json& element)
{
    const Json* message = element.is_object() ? JsonRead::find(element, "message") : nullptr;
    return message && message->is_string();
}

bool textEquals(const Json& object, const char* key, const char* expected)
{
    const Json* value = JsonRead::find(object, key);
    return value && value->is_string() && value->get_ref<const std::string&>() == expected;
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

QList<ThinkingRound> Message::thinkingRounds() const
{
    const Json& metadata = metadataOf(m_f.metadata);
    QList<ThinkingRound> rounds;
    if (const Json* segments = nonEmptyList(metadata, "thinkingSegments")) {
        for (const Json& segment : *segments) {
            if (!segment.is_object()) {
                continue;
            }
            QList<ThinkingStep> steps;
            const Json* stepList = JsonRead::find(segment, "steps");
            if (stepList && stepList->is_array()) {
                for (const Json& step : *stepList) {
                    if (isStep(step)) {
                        steps.append(ThinkingStep::fromJson(step));
                    }
                }
            }
            rounds.append(ThinkingRound({
                .index = MetadataReading::roundedNumber(segment, "roundIndex")
                             .value_or(static_cast<qint64>(rounds.size())),
                .reasoning = nonBlankText(segment, "reasoning"),
                .steps = std::move(steps),
            }));
        }
    }
    if (!rounds.isEmpty()) {
        std::stable_sort(
            rounds.begin(), rounds.end(),
            [](const ThinkingRound& a, const ThinkingRound& b) { return a.index() < b.index(); });
        return rounds;
    }

    QList<ThinkingStep> steps;
    for (const JsonObject& step : reasoningSteps()) {
        steps.append(ThinkingStep({
            .message = JsonRead::lenientText(step.json(), "message").value_or(QString()),
            .toolName = JsonRead::lenientText(step.json(), "toolName"),
            .icon = JsonRead::lenientText(step.json(), "icon"),
        }));
    }
    std::optional<QString> reasoning = m_f.reasoning;
    if (reasoning && isBlank(*reasoning)) {
        reasoning.reset();
    }
    if (!reasoning && steps.isEmpty()) {
        return rounds;
    }
    rounds.append(ThinkingRound({.index = 0, .reasoning = reasoning, .steps = std::move(steps)}));
    return rounds;
}

QList<JsonObject> Message::reasoningSteps() const
{
    const Json& metadata = metadataOf(m_f.metadata);
    QList<JsonObject> steps;
    if (const Json* segments = nonEmptyList(metadata, "thinkingSegments")) {
        for (const Json& segment : *segments) {
            const Json* stepList = JsonRead::find(segment, "steps");
            if (!stepList || !stepList->is_array()) {
                continue;
            }
            for (const Json& step : *stepList) {
                if (isStep(step)) {
                    steps.append(JsonObject(step));
                }
            }
        }
        if (!steps.isEmpty()) {
            return steps;
        }
    }
    if (nonEmptyList(metadata, "reasoningSteps")) {
        return MetadataReading::objectElements(metadata, "reasoningSteps");
    }
    if (const Json* toolCalls = nonEmptyList(metadata, "toolCalls")) {
        for (const Json& call : *toolCalls) {
            if (!call.is_object()) {
                continue;
            }
            const QString tool = JsonRead::lenientText(call, "tool").value_or(QString());
            Json step = Json::object();
            step["message"] = JsonWrite::text(humanizeToolName(tool));
            step["icon"] = JsonWrite::text(iconForTool(tool));
            steps.append(JsonObject(std::move(step)));
        }
    }
    return steps;
}

std::optional<qint64> Message::thinkingDuration() const
{
    return MetadataReading::roundedNumber(metadataOf(m_f.metadata), "thinkingDuration");
}

std::optional<QString> Message::thinkingDurationLabel() const
{
    const std::optional<qint64> millis = thinkingDuration();
    if (!millis) {
        return std::nullopt;
    }
    // Halves away from zero, without the overflow of adding 500 first.
    qint64 seconds = *millis / 1000;
    const qint64 rest = *millis % 1000;
    if (rest >= 500) {
        ++seconds;
    } else if (rest <= -500) {
        --seconds;
    }
    if (seconds < 60) {
        return QStringLiteral("Thought for %1s").arg(seconds);
    }
    const qint64 minutes = seconds / 60;
    const qint64 remainder = seconds % 60;
    if (remainder == 0) {
        return QStringLiteral("Thought for %1m").arg(minutes);
    }
    return QStringLiteral("Thought for %1m %2s").arg(minutes).arg(remainder);
}

QStringList Message::suggestedPrompts() const
{
    QStringList prompts;
    const Json* list = JsonRead::find(metadataOf(m_f.metadata), "suggestedPrompts");
    if (!list || !list->is_array()) {
        return prompts;
    }
    for (const Json& element : *list) {
        if (!element.is_string()) {
            continue;
        }
        const QString prompt = QString::fromStdString(element.get_ref<const std::string&>());
        if (!isBlank(prompt)) {
            prompts.append(prompt);
        }
    }
    return prompts;
}

QList<JsonObject> Message::toolProgressSources() const
{
    return MetadataReading::objectElements(metadataOf(m_f.metadata), "toolProgressSources");
}

QList<BoundArtifact> Message::artifacts() const
{
    QList<BoundArtifact> artifacts;
    const Json* list = JsonRead::find(metadataOf(m_f.metadata), "artifacts");
    if (!list || !list->is_array()) {
        return artifacts;
    }
    for (const Json& element : *list) {
        if (!element.is_object()) {
            continue;
        }
        QString error;
        if (auto artifact = JsonRead::tryFromJson<BoundArtifact>(element, &error)) {
            artifacts.append(std::move(*artifact));
        } else {
            debugPrint(lcChat(), QStringLiteral("[Message] artifact skipped: ") + error);
        }
    }
    return artifacts;
}

bool Message::isProgress() const
{
    return m_f.messageType == QStringLiteral("progress") ||
           textEquals(metadataOf(m_f.metadata), "type", "progress");
}

bool Message::isPendingInterrupt() const
{
    if (m_f.messageType != QStringLiteral("interrupt")) {
        return false;
    }
    const Json& metadata = metadataOf(m_f.metadata);
    return !JsonRead::find(metadata, "interruptStatus") ||
           textEquals(metadata, "interruptStatus", "PENDING");
}

QList<JsonObject> Message::multiItemHitlItems() const
{
    return MetadataReading::objectElements(metadataOf(m_f.metadata), "items");
}

bool Message::isMultiItemInterrupt() const
{
    return m_f.messageType == QStringLiteral("interrupt") && !multiItemHitlItems().isEmpty();
}

std::optional<JsonObject> Message::multiItemMandateContext() const
{
    return JsonObject::copyOf(metadataOf(m_f.metadata), "mandateContext");
}

std::optional<QString> Message::multiItemHeader() const
{
    return JsonRead::lenientText(metadataOf(m_f.metadata), "header");
}

QString Message::humanizeToolName(const QString& toolName)
{
    if (toolName.isEmpty()) {
        return QString();
    }
    QStringList words = toolName.split(u'_');
    QString first = words.takeFirst();
    if (!first.isEmpty()) {
        first[0] = first.at(0).toUpper();
    }
    const QString rest = words.join(u' ');
    return rest.isEmpty() ? first : first + u' ' + rest;
}

QString Message::iconForTool(const QString& toolName)
{
    static constexpr std::pair<const char*, const char*> kRules[] = {
        {"search", "search"},   {"news", "news"},          {"social", "social"},
        {"twitter", "social"},  {"calendar", "calendar"},  {"event", "calendar"},
        {"contact", "contact"}, {"task", "task"},          {"post", "post"},
        {"broadcast", "post"},  {"analytic", "analytics"}, {"stat", "analytics"},
    };
    const QString name = toolName.toLower();
    for (const auto& [word, icon] : kRules) {
        if (name.contains(QLatin1String(word))) {
            return QString::fromLatin1(icon);
        }
    }
    return QStringLiteral("settings");
}
