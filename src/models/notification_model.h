#pragma once

#include "models/json_object.h"
#include "models/notification_type.h"
#include "utils/timestamp.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One entry of the notifications list, from the push-notification history. Immutable.
class NotificationModel final {
public:
    struct Fields {
        // The text form of "id"; the text "null" when the notification had none.
        QString id = QStringLiteral("null");
        // The notification came with an id of its own.
        bool hasId = false;
        QString title = {};
        QString body = {};
        Timestamp timestamp = Timestamp::now();
        bool isRead = false;
        // The routing payload: the kind under "notificationType" or "type" and the ids routing
        // uses ("conversationId", "pendingActionId", "digestId", ...).
        std::optional<JsonObject> data = {};
    };

    explicit NotificationModel(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Strict: a present value of another type, or a "timestamp" (else "createdAt") that does
    // not parse, throws JsonReadError. Both missing: the time of reading. "read", else
    // "isRead", must be a flag; with both missing the notification is read when "readAt" is
    // present.
    [[nodiscard]] static NotificationModel fromJson(const nlohmann::ordered_json& json);
    // "id", "title", "body", "timestamp", "read"; the data is not written.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] const QString& id() const { return m_f.id; }
    // The id for keying rows; nothing when the notification had none (its id then reads
    // "null", as many others may).
    [[nodiscard]] std::optional<QString> rowKey() const;
    [[nodiscard]] const QString& title() const { return m_f.title; }
    [[nodiscard]] const QString& body() const { return m_f.body; }
    [[nodiscard]] const Timestamp& timestamp() const { return m_f.timestamp; }
    [[nodiscard]] bool isRead() const { return m_f.isRead; }
    [[nodiscard]] const std::optional<JsonObject>& data() const { return m_f.data; }

private:
    Fields m_f;
};
