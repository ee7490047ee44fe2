#include "state/chat/chat_reasoning_tracker.h"

#include "models/json_object.h"
#include "utils/json_read.h"
#include "utils/timestamp.h"

#include <QUrl>

#include <cmath>

namespace {

using Json = nlohmann::ordered_json;

const Json* member(const Json& object, const char* key)
{
    return JsonRead::find(object, key);
}

std::optional<QString> chatReasoningTrackerTextAt(const Json& object, const char* key)
{
    const Json* value = member(object, key);
    if (value && value->is_string()) {
        return QString::fromStdString(value->get<std::string>());
    }
    return std::nullopt;
}

bool startsWithSpace(const QString& text)
{
    return !text.isEmpty() && text.front().isSpace();
}

bool endsWithSpace(const QString& text)
{
    return !text.isEmpty() && text.back().isSpace();
}

QString trimmedEnd(QString text)
{
    while (endsWithSpace(text)) {
        text.chop(1);
    }
    return text;
}

QString trimmedStart(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace()) {
        ++i;
    }
    return text.mid(i);
}

qint64 roundNumber(const Json& value)
{
    if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    return static_cast<qint64>(std::llround(value.get<double>()));
}

// The entries of list matching entry's "key" take its values; otherwise entry is appended.
void mergeByKey(Json& list, const Json& entry)
{
    for (auto& existing : list) {
        if (existing.is_object() && existing.contains("key") && existing["key"] == entry["key"]) {
            for (const auto& [key, value] : entry.items()) {
                existing[key] = value;
            }
            return;
        }
    }
    list.push_back(entry);
}

} // namespace

void ChatReasoningTracker::clearTurn()
{
    m_segments.clear();
    m_rounds.clear();
    m_stepSinceReasoning.clear();
}

qint64 ChatReasoningTracker::resolveRoundIndex(const QString& messageId, const Json& event,
                                               bool isTextChunk, bool stepSinceLast)
{
    const Json* metadata = JsonRead::lenientObject(event, "metadata");
    if (metadata) {
        const Json* round = member(*metadata, "roundIndex");
        if (round && round->is_number()) {
            const qint64 value = roundNumber(*round);
            m_rounds.insert(messageId, value);
            return value;
        }
    }
    const qint64 current = m_rounds.value(messageId, 0);
    if (isTextChunk && stepSinceLast) {
        m_rounds.insert(messageId, current + 1);
        return current + 1;
    }
    if (!m_rounds.contains(messageId)) {
        m_rounds.insert(messageId, current);
    }
    return m_rounds.value(messageId);
}

bool ChatReasoningTracker::consumeStepSinceLastReasoningChunk(const QString& messageId)
{
    return m_stepSinceReasoning.remove(messageId);
}

QString ChatReasoningTracker::joinReasoningChunk(const QString& previous, const QString& chunk,
                                                 bool directConcat, bool forceBreak)
{
    if (previous.isEmpty() || chunk.isEmpty()) {
        return previous + chunk;
    }
    if (forceBreak) {
        return trimmedEnd(previous) + QStringLiteral("\n\n") + trimmedStart(chunk);
    }
    if (directConcat) {
        return previous + chunk;
    }
    if (!endsWithSpace(previous) && !startsWithSpace(chunk)) {
        return previous + QLatin1Char(' ') + chunk;
    }
    return previous + chunk;
}

QString ChatReasoningTracker::domainFromUrl(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    QString host = parsed.isValid() ? parsed.host() : QString();
    if (host.isEmpty()) {
        return url;
    }
    if (host.startsWith(QLatin1String("www."))) {
        host = host.mid(4);
    }
    return host;
}

Json ChatReasoningTracker::metadataOf(const Message& message)
{
    return message.metadata() ? message.metadata()->json() : Json::object();
}

Json& ChatReasoningTracker::segmentsOf(const Message& message)
{
    auto found = m_segments.find(message.id());
    if (found != m_segments.end()) {
        return *found;
    }
    Json segments = Json::array();
    if (message.metadata()) {
        const Json* stored = message.metadata()->find("thinkingSegments");
        if (stored && stored->is_array()) {
            for (const auto& segment : *stored) {
                if (segment.is_object()) {
                    segments.push_back(segment);
                }
            }
        }
    }
    return *m_segments.insert(message.id(), std::move(segments));
}

int ChatReasoningTracker::ensureRoundSegmentIndex(Json& segments, qint64 round)
{
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Json* index = member(segments[i], "roundIndex");
        if (index && index->is_number() && roundNumber(*index) == round) {
            return static_cast<int>(i);
        }
    }
    segments.push_back(Json{{"roundIndex", round}, {"reasoning", ""}, {"steps", Json::array()}});
    return static_cast<int>(segments.size() - 1);
}

Message ChatReasoningTracker::withSegments(const Message& message, Json metadata) const
{
    metadata["thinkingSegments"] = m_segments.value(message.id(), Json::array());
    return message.copyWith({.metadata = JsonObject(std::move(metadata))});
}

Message ChatReasoningTracker::appendReasoningChunk(const Message& message, const QString& chunk,
                                                   qint64 round, bool stepSinceLast,
                                                   bool directConcat, bool segmentBoundary,
                                                   const QString& conversationId)
{
    const QString reasoning = joinReasoningChunk(message.reasoning().value_or(QString()), chunk,
                                                 directConcat, segmentBoundary || stepSinceLast);
    Json& segments = segmentsOf(message);
    Json& segment = segments[static_cast<std::size_t>(ensureRoundSegmentIndex(segments, round))];
    const QString before = chatReasoningTrackerTextAt(segment, "reasoning").value_or(QString());
    segment["reasoning"] = joinReasoningChunk(before, chunk, directConcat, false).toStdString();
    Json metadata = metadataOf(message);
    metadata["thinkingSegments"] = segments;
    return message.copyWith({.conversationId = conversationId,
                             .metadata = JsonObject(std::move(metadata)),
                             .reasoning = reasoning});
}

Message ChatReasoningTracker::appendReasoningStep(const Message& message, const QString& text,
                                                  const QString& icon)
{
    Json metadata = metadataOf(message);
    Json steps = Json::array();
    if (const Json* stored = member(metadata, "reasoningSteps"); stored && stored->is_array()) {
        steps = *stored;
    }
    steps.push_back(Json{{"message", text.toStdString()}, {"icon", icon.toStdString()}});
    metadata["reasoningSteps"] = std::move(steps);
    m_stepSinceReasoning.insert(message.id());
    return message.copyWith({.metadata = JsonObject(std::move(metadata))});
}

Message ChatReasoningTracker::appendThinkingSegmentStep(const Message& message, qint64 round,
                                                        Json step)
{
    Json& segments = segmentsOf(message);
    Json& segment = segments[static_cast<std::size_t>(ensureRoundSegmentIndex(segments, round))];
    Json steps = Json::array();
    if (const Json* stored = member(segment, "steps"); stored && stored->is_array()) {
        steps = *stored;
    }
    steps.push_back(std::move(step));
    segment["steps"] = std::move(steps);
    return withSegments(message, metadataOf(message));
}

void ChatReasoningTracker::mergeSource(Json& list, const Json& entry)
{
    if (!list.is_array()) {
        list = Json::array();
    }
    mergeByKey(list, entry);
}

std::optional<Message> ChatReasoningTracker::applyToolProgress(const Message& message,
                                                               const Json& data,
                                                               const Json& metadata,
                                                               const Json& event)
{
    const Json* stage = member(data, "stage");
    const QString url = chatReasoningTrackerTextAt(data, "url").value_or(QString());
    const std::optional<QString> domain = JsonRead::anyAsText(data, "source_domain");
    const std::optional<QString> target = JsonRead::anyAsText(data, "target");
    const bool hasDomain = domain && !domain->isEmpty();
    const bool hasTarget = target && !target->isEmpty();
    if (!stage || (url.isEmpty() && !hasDomain && !hasTarget)) {
        return std::nullopt;
    }
    QString key = url;
    if (key.isEmpty()) {
        key = chatReasoningTrackerTextAt(data, "tool").value_or(QStringLiteral("tool")) +
              QLatin1Char(':') + (hasDomain ? *domain : *target);
    }
    QString label;
    if (hasDomain) {
        label = *domain;
    } else if (hasTarget) {
        label = *target;
    } else if (!url.isEmpty()) {
        label = domainFromUrl(url);
    } else {
        label = QStringLiteral("source");
    }
    Json entry{{"key", key.toStdString()}, {"label", label.toStdString()}, {"state", *stage}};
    if (!url.isEmpty()) {
        entry["url"] = url.toStdString();
    }
    for (const char* name : {"title", "reason", "message"}) {
        if (const auto text = JsonRead::anyAsText(data, name)) {
            entry[name] = text->toStdString();
        }
    }
    std::optional<QString> ts = JsonRead::anyAsText(data, "timestamp");
    if (!ts) {
        ts = JsonRead::anyAsText(event, "timestamp");
    }
    if (ts) {
        entry["ts"] = ts->toStdString();
    }

    Json meta = metadataOf(message);
    Json sources = Json::array();
    if (const Json* stored = member(meta, "toolProgressSources"); stored && stored->is_array()) {
        sources = *stored;
    }
    mergeSource(sources, entry);
    meta["toolProgressSources"] = std::move(sources);

    std::optional<QString> toolCallId = chatReasoningTrackerTextAt(data, "toolCallId");
    if (!toolCallId) {
        toolCallId = chatReasoningTrackerTextAt(metadata, "toolCallId");
    }
    if (toolCallId && !toolCallId->isEmpty()) {
        const std::string id = toolCallId->toStdString();
        Json& segments = segmentsOf(message);
        bool matched = false;
        for (auto& segment : segments) {
            if (!segment.contains("steps") || !segment["steps"].is_array()) {
                continue;
            }
            for (auto& step : segment["steps"]) {
                if (step.is_object() && step.value("toolCallId", Json()) == Json(id)) {
                    Json list = step.value("progressSources", Json::array());
                    mergeSource(list, entry);
                    step["progressSources"] = std::move(list);
                    matched = true;
                }
            }
        }
        if (matched) {
            meta["thinkingSegments"] = segments;
        }
    }
    return message.copyWith({.metadata = JsonObject(std::move(meta))});
}

std::optional<Message> ChatReasoningTracker::mergeToolResult(const Message& message,
                                                             std::optional<qint64> durationMs,
                                                             std::optional<QString> resultDigest,
                                                             const QString& status,
                                                             const QString& toolCallId)
{
    const Json id = toolCallId.toStdString();
    const auto merge = [&](Json& step) {
        step["status"] = status.toStdString();
        if (durationMs) {
            step["durationMs"] = *durationMs;
        }
        if (resultDigest) {
            step["resultDigest"] = resultDigest->toStdString();
        }
    };
    bool matched = false;
    Json& segments = segmentsOf(message);
    for (auto& segment : segments) {
        if (!segment.contains("steps") || !segment["steps"].is_array()) {
            continue;
        }
        for (auto& step : segment["steps"]) {
            if (step.is_object() && step.value("toolCallId", Json()) == id) {
                merge(step);
                matched = true;
            }
        }
    }
    Json meta = metadataOf(message);
    if (meta.contains("reasoningSteps") && meta["reasoningSteps"].is_array()) {
        for (auto& step : meta["reasoningSteps"]) {
            if (step.is_object() && step.value("toolCallId", Json()) == id) {
                merge(step);
                matched = true;
            }
        }
    }
    if (!matched) {
        return std::nullopt;
    }
    meta["thinkingSegments"] = segments;
    return message.copyWith({.metadata = JsonObject(std::move(meta))});
}
