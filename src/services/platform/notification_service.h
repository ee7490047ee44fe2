#pragma once

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <functional>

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

private:
    Navigator m_navigator;
};
