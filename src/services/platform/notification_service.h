#pragma once

#include "models/json_object.h"
#include "models/notification_model.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <functional>
#include <optional>

// Push notifications and the routing of opened notifications. This desktop build has no push
// channel: the start-up steps only report that they were skipped. UI thread only.
class NotificationService final : public QObject {
    Q_OBJECT
public:
    using Navigator = std::function<void(const QString& location)>;

    explicit NotificationService(QObject* parent = nullptr);

    // The part of the start that must run before the first frame. Never fails.
    QCoro::Task<void> initCritical();
    // The deferred part of the start. Never fails.
    QCoro::Task<void> init();
    // Registers this device for pushes with the service.
    QCoro::Task<void> registerDevice();
    // Asks the local-notification facility to show a notification carrying `payload`. That
    // facility is never started on this platform, so this always fails with std::runtime_error.
    QCoro::Task<void> showLocalNotification(QString title, QString body, QString payload);

    // The function that opens a location in the app (set by the root once its router exists).
    void setNavigator(Navigator navigator);
    // Opens `location` through the navigator; logs and does nothing without one.
    void navigateTo(const QString& location);

    // The in-app notification history, GET "/push-notification" with "types" joined by ","
    // when any are given. Raises on any failure (a reply that is not a list of notifications
    // included).
    QCoro::Task<QList<NotificationModel>> fetchNotifications(QStringList types);
    // PUT "/push-notification/<id>/read" and PUT "/push-notification/read-all". A failure is
    // logged and answered as false, so that a page that marked the list before asking can put
    // its marks back. The caller checks that someone is signed in.
    QCoro::Task<bool> markNotificationAsRead(QString id);
    QCoro::Task<bool> markAllAsRead();
    // Opens the location the notification's data points to (locationFor); logs and does
    // nothing without a navigator.
    void navigateBasedOnNotification(const JsonObject& data);
    // The location of a notification's data, by its "notificationType" (else "type") and its
    // ids.
    [[nodiscard]] static QString locationFor(const JsonObject& data);

private:
    Navigator m_navigator;
};
