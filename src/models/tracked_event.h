#pragma once

#include "utils/timestamp.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The kind of a tracked event.
enum class EventType {
    Event,
    Deadline,
    Milestone,
    Reminder,
    ContentPost,
    Meeting,
    TaskDue,
    Automation,
    Political,
    Social,
    Content,
    Special,
    Religious,
    Patriotic,
};

// The value name in upper case, with an underscore in "CONTENT_POST" and "TASK_DUE".
[[nodiscard]] QString toApiString(EventType value);
// The value whose wire text equals the text upper-cased; any other text gives Special.
[[nodiscard]] EventType eventTypeFromString(const QString& text);
// "EventType.contentPost".
[[nodiscard]] QString enumText(EventType value);

// The status filter of the calendar event request.
enum class EventStatus {
    Active,
    InProgress,
};

// "ACTIVE", "IN_PROGRESS".
[[nodiscard]] QString toApiString(EventStatus value);
// "EventStatus.active".
[[nodiscard]] QString enumText(EventStatus value);

// A dated entry of the calendar of things the agent keeps in mind.
class TrackedEvent final {
public:
    struct Fields {
        QString id = {};
        QString userId = {};
        QString title = {};
        std::optional<QString> description = {};
        // The day of the event.
        Timestamp date = {};
        EventType type = EventType::Special;
        // Who or what added it; "MANUAL" for an entry the user made.
        QString source = QStringLiteral("MANUAL");
        std::optional<QString> notes = {};
        // Links to material for the event.
        QStringList assets = {};
        std::optional<QString> addedBy = {};
        // Kept as it comes ("ACTIVE", "DELETED", ...).
        QString status = QStringLiteral("ACTIVE");
        Timestamp createdAt = {};
        Timestamp updatedAt = {};
    };

    explicit TrackedEvent(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // "id", "userId", "title", "date", "createdAt" and "updatedAt" are required; the times must
    // parse as ISO-8601.
    [[nodiscard]] static TrackedEvent fromJson(const nlohmann::ordered_json& json);
    // All thirteen keys; "description", "notes" and "addedBy" as null when absent.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    // "05 Mar": the day of the month and the English month, of the date as held (a UTC date
    // gives its UTC day).
    [[nodiscard]] QString formattedDate() const;
    // "TrackedEvent(id: e1, title: Budget, date: 2024-03-05T00:00:00.000, type:
    // EventType.deadline, status: ACTIVE)".
    [[nodiscard]] QString debugText() const;

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& userId() const { return m_f.userId; }
    [[nodiscard]] const QString& title() const { return m_f.title; }
    [[nodiscard]] const std::optional<QString>& description() const { return m_f.description; }
    [[nodiscard]] const Timestamp& date() const { return m_f.date; }
    [[nodiscard]] EventType type() const { return m_f.type; }
    [[nodiscard]] const QString& source() const { return m_f.source; }
    [[nodiscard]] const std::optional<QString>& notes() const { return m_f.notes; }
    [[nodiscard]] const QStringList& assets() const { return m_f.assets; }
    [[nodiscard]] const std::optional<QString>& addedBy() const { return m_f.addedBy; }
    [[nodiscard]] const QString& status() const { return m_f.status; }
    [[nodiscard]] const Timestamp& createdAt() const { return m_f.createdAt; }
    [[nodiscard]] const Timestamp& updatedAt() const { return m_f.updatedAt; }

private:
    Fields m_f;
};
