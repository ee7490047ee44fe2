#include "services/platform/notification_service.h"

#include "utils/console.h"
#include "utils/log_categories.h"

#include <stdexcept>

NotificationService::NotificationService(QObject* parent)
    : QObject(parent)
{
}

QCoro::Task<void> NotificationService::initCritical()
{
    consolePrint(lcMain(),
                 QStringLiteral("[NotificationService] Critical init skipped on this platform"));
    co_return;
}

QCoro::Task<void> NotificationService::init()
{
    consolePrint(lcMain(), QStringLiteral("[NotificationService] Init skipped on this platform"));
    co_return;
}

QCoro::Task<void> NotificationService::registerDevice()
{
    co_return;
}

QCoro::Task<void> NotificationService::showLocalNotification(QString title, QString body,
                                                             QString payload)
{
    Q_UNUSED(title);
    Q_UNUSED(body);
    Q_UNUSED(payload);
    throw std::runtime_error("Local notifications are not initialized on this platform");
    co_return;
}

void NotificationService::setNavigator(Navigator navigator)
{
    m_navigator = std::move(navigator);
}

void NotificationService::navigateTo(const QString& location)
{
    if (!m_navigator) {
        consolePrint(lcMain(),
                     QStringLiteral("[NotificationService] No navigator set, cannot navigate to ") +
                         location);
        return;
    }
    // A copy: the navigator may replace itself while it runs.
    const Navigator navigator = m_navigator;
    navigator(location);
}
