#include "models/tracked_event.h"

#include "utils/json_read.h"

#include <QDate>
#include <QDateTime>

#include <nlohmann/json.hpp>

namespace {

struct EventTypeName {
    EventType value;
    const char* wire;
    const char* name;
};

constexpr EventTypeName kEventTypes[] = {
    {EventType::Event, "EVENT", "event"},
    {EventType::Deadline, "DEADLINE", "deadline"},
    {EventType::Milestone, "MILESTONE", "milestone"},
    {EventType::Reminder, "REMINDER", "reminder"},
    {EventType::ContentPost, "CONTENT_POST", "contentPost"},
    {EventType::Meeting, "MEETING", "meeting"},
    {EventType::TaskDue, "TASK_DUE", "taskDue"},
    {EventType::Automation, "AUTOMATION", "automation"},
    {EventType::Political, "POLITICAL", "political"},
    {EventType::Social, "SOCIAL", "social"},
    {EventType::Content, "CONTENT", "content"},
    {EventType::Special, "SPECIAL", "special"},
    {EventType::Religious, "RELIGIOUS", "religious"},
    {EventType::Patriotic, "PATRIOTIC", "patriotic"},
};

const EventTypeName& entryOf(EventType value)
{
    for (const EventTypeName& entry : kEventTypes) {
        if (entry.value == value) {
            return entry;
        }
    }
    return kEventTypes[static_cast<int>(EventType::Special)];
}

// Present text that parses as ISO-8601; absent is a type error, like a value of another type.
Timestamp requiredTime(const JsonRead::Json& json, const char* key)
{
    if (const std::optional<Timestamp> time = JsonRead::strictTime(json, key)) {
        return *time;
    }
    throw JsonReadError(JsonReadError::Kind::Type, QString::fromUtf8(key),
                        QStringLiteral("required time is missing"));
}

} // namespace

QString toApiString(EventType value)
{
    return QString::fromLatin1(entryOf(value).wire);
}

EventType eventTypeFromString(const QString& text)
{
    const QString upper = text.toUpper();
    for (const EventTypeName& entry : kEventTypes) {
        if (upper == QLatin1String(entry.wire)) {
            return entry.value;
        }
    }
    return EventType::Special;
}

QString enumText(EventType value)
{
    return QStringLiteral("EventType.") + QLatin1String(entryOf(value).name);
}

QString toApiString(EventStatus value)
{
    return value == EventStatus::InProgress ? QStringLiteral("IN_PROGRESS")
                                            : QStringLiteral("ACTIVE");
}

QString enumText(EventStatus value)
{
    return value == EventStatus::InProgress ? QStringLiteral("EventStatus.inProgress")
                                            : QStringLiteral("EventStatus.active");
}

TrackedEvent TrackedEvent::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    QString id = requiredText(json, "id");
    QString userId = requiredText(json, "userId");
    QString title = requiredText(json, "title");
    std::optional<QString> description = optionalText(json, "description");
    const Timestamp date = requiredTime(json, "date");
    const std::optional<QString> type = optionalText(json, "type");
    return TrackedEvent({
        .id = std::move(id),
        .userId = std::move(userId),
        .title = std::move(title),
        .description = std::move(description),
        .date = date,
        .type = type ? eventTypeFromString(*type) : EventType::Special,
        .source = strictText(json, "source", QStringLiteral("MANUAL")),
        .notes = optionalText(json, "notes"),
        .assets = textList(json, "assets"),
        .addedBy = optionalText(json, "addedBy"),
        .status = strictText(json, "status", QStringLiteral("ACTIVE")),
        .createdAt = requiredTime(json, "createdAt"),
        .updatedAt = requiredTime(json, "updatedAt"),
    });
}

nlohmann::ordered_json TrackedEvent::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["id"] = JsonWrite::text(m_f.id);
    json["userId"] = JsonWrite::text(m_f.userId);
    json["title"] = JsonWrite::text(m_f.title);
    json["description"] = JsonWrite::text(m_f.description);
    json["date"] = JsonWrite::time(m_f.date);
    json["type"] = JsonWrite::text(toApiString(m_f.type));
    json["source"] = JsonWrite::text(m_f.source);
    json["notes"] = JsonWrite::text(m_f.notes);
    auto assets = nlohmann::ordered_json::array();
    for (const QString& asset : m_f.assets) {
        assets.push_back(JsonWrite::text(asset));
    }
    json["assets"] = std::move(assets);
    json["addedBy"] = JsonWrite::text(m_f.addedBy);
    json["status"] = JsonWrite::text(m_f.status);
    json["createdAt"] = JsonWrite::time(m_f.createdAt);
    json["updatedAt"] = JsonWrite::time(m_f.updatedAt);
    return json;
}

QString TrackedEvent::formattedDate() const
{
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate day = m_f.date.toQDateTime().date();
    if (!day.isValid()) {
        return QString();
    }
    return QStringLiteral("%1 ").arg(day.day(), 2, 10, QLatin1Char('0')) +
           QLatin1String(kMonths[day.month() - 1]);
}

QString TrackedEvent::debugText() const
{
    return QStringLiteral("TrackedEvent(id: %1, title: %2, date: %3, type: %4, status: %5)")
        .arg(m_f.id, m_f.title, m_f.date.toIso8601(), enumText(m_f.type), m_f.status);
}
