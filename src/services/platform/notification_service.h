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

// Notifications: the routing of an opened notification's data to a page, the read marks on the
// service and the history of notifications that failed to arrive. This desktop build has no
// push channel and shows no notifications: the start-up steps only report that they were
// skipped. UI thread only.
class NotificationService final : public QObject {
    Q_OBJECT
public:
    using Navigator = std::function<void(const QString& location)>;
    using SignedIn = std::function<bool()>;
    using DigestRefresher = std::function<QCoro::Task<void>()>;

    // The preferences key of the failed-notification history (a list of JSON object texts).
    static constexpr const char* kFailedNotificationsKey = "failed_notifications";

    explicit NotificationService(QObject* parent = nullptr);

    // The part of the start that must run before the first frame. Never fails.
    QCoro::Task<void> initCritical();
    // The deferred part of the start. Never fails.
    QCoro::Task<void> init();
    // Registers this device for pushes with the service; nothing to do on this platform.
    QCoro::Task<void> registerDevice();
    // Drops this device's push registration; nothing to do on this platform.
    QCoro::Task<void> unregisterDevice();
    // Asks the local-notification facility to show a notification carrying `payload`. That
    // facility is never started on this platform, so this always fails with std::runtime_error.
    QCoro::Task<void> showLocalNotification(QString title, QString body, QString payload);

    // The function that opens a location in the app (set by the root once its router exists).
    void setNavigator(Navigator navigator);
    // Whether someone is signed in; read marks and the digest refresh need it. Unset: nobody.
    void setSignedIn(SignedIn signedIn);
    // Refreshes the dashboard's digest card (installed by the app root).
    void setDigestRefresher(DigestRefresher refresher);
    // Opens `location` through the navigator; logs and does nothing without one.
    void navigateTo(const QString& location);

    // The in-app notification history, GET "/push-notification" with "types" joined by ","
    // when any are given. Raises on any failure (a reply that is not a list of notifications
    // included).
    QCoro::Task<QList<NotificationModel>> fetchNotifications(QStringList types);
    // PUT "/push-notification/<id>/read" and PUT "/push-notification/read-all", only while
    // someone is signed in (signed out nothing is sent and the answer is true). A failure, or
    // an id that cannot name a path segment (empty, "." or ".."), is logged and answered as
    // false, so that a page that marked the list before asking can put its marks back.
    QCoro::Task<bool> markNotificationAsRead(QString id);
    QCoro::Task<bool> markAllAsRead();
    // Opens the location the notification's data points to (locationFor); a digest
    // notification first starts the digest card's refresh when someone is signed in. Logs and
    // does nothing without a navigator.
    void navigateBasedOnNotification(const JsonObject& data);
    // The location of a notification's data, by its "notificationType" (else "type") and its
    // ids. Ids are percent-encoded into the location; an id that is "." or "..", and a
    // conversationId that is not text, count as absent.
    [[nodiscard]] static QString locationFor(const JsonObject& data);

    // The failed-notification history in stored order; a history that cannot be read, or
    // holds an entry that is not a JSON object, reads as empty.
    [[nodiscard]] QList<JsonObject> getFailedNotifications() const;
    // Removes the failed-notification history.
    void clearFailedNotifications();

    // The diagnostic filter: whether a line of this service goes to the log file (errors and
    // navigation steps do, routine lines do not).
    [[nodiscard]] static bool isLoggedLine(const QString& line);

private:
    QCoro::Task<void> refreshDigestWidgetData();
    void navigateToNotificationsPage();
    [[nodiscard]] bool signedIn() const;

    Navigator m_navigator;
    SignedIn m_signedIn;
    DigestRefresher m_digestRefresher;
};
