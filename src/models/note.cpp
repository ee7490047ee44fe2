#include "models/note.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

constexpr qsizetype kPreviewLength = 100;

Timestamp requiredTime(const Json& json, const char* key)
{
    const std::optional<Timestamp> time = JsonRead::strictTime(json, key);
    if (!time) {
        throw JsonReadError(JsonReadError::Kind::Type, QString::fromUtf8(key),
                            QStringLiteral("required time is missing"));
    }
    return *time;
}

} // namespace

Note Note::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return Note({
        .id = strictText(json, "id"),
        .title = strictText(json, "title"),
        .content = strictText(json, "content"),
        .ownerId = strictText(json, "ownerId"),
        .userId = strictText(json, "userId"),
        .tags = textList(json, "tags"),
        .isPrivate = strictFlag(json, "isPrivate"),
        .createdAt = requiredTime(json, "createdAt"),
        .updatedAt = requiredTime(json, "updatedAt"),
        .playbookTags = textList(json, "playbookTags"),
    });
}

nlohmann::ordered_json Note::toJson() const
{
    auto json = Json::object();
    json["id"] = JsonWrite::text(m_f.id);
    json["title"] = JsonWrite::text(m_f.title);
    json["content"] = JsonWrite::text(m_f.content);
    json["ownerId"] = JsonWrite::text(m_f.ownerId);
    json["userId"] = JsonWrite::text(m_f.userId);
    json["tags"] = JsonWrite::textList(m_f.tags);
    json["isPrivate"] = m_f.isPrivate;
    json["createdAt"] = JsonWrite::time(m_f.createdAt);
    json["updatedAt"] = JsonWrite::time(m_f.updatedAt);
    json["playbookTags"] = JsonWrite::textList(m_f.playbookTags);
    return json;
}

QString Note::contentPreview() const
{
    if (m_f.content.size() > kPreviewLength) {
        return m_f.content.left(kPreviewLength) + QStringLiteral("...");
    }
    return m_f.content;
}

QString Note::formattedCreatedAt() const
{
    // Instants, so the zone of createdAt does not matter; integer division truncates toward
    // zero, which makes a future note "Just now".
    const qint64 micros =
        Timestamp::now().toMicrosSinceEpoch() - m_f.createdAt.toMicrosSinceEpoch();
    const qint64 minutes = micros / (60LL * 1000 * 1000);
    const qint64 hours = minutes / 60;
    const qint64 days = hours / 24;
    if (days > 0) {
        return QStringLiteral("%1d ago").arg(days);
    }
    if (hours > 0) {
        return QStringLiteral("%1h ago").arg(hours);
    }
    if (minutes < 1) {
        return QStringLiteral("Just now");
    }
    return QStringLiteral("%1m ago").arg(minutes);
}
