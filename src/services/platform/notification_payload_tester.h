#pragma once

#include "models/notification_type.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

// Sample push payloads of every notification kind, for the developer notifications page.
class NotificationPayloadTester final {
public:
    NotificationPayloadTester() = delete;

    // {"notification", "data", "apns", "android"} in that order; "data" holds
    // "notificationType", "type", "timestamp" (local time now) and the kind's sample keys.
    [[nodiscard]] static nlohmann::ordered_json
    generatePayload(NotificationType type, const QString& title, const QString& body);
    // Prints the payload and asks for a local notification with its title and body. That
    // facility is not started on this platform: the failure reaches the caller.
    static QCoro::Task<void> simulateNotification(NotificationType type, QString title,
                                                  QString body);
};
