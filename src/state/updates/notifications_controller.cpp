#include "state/updates/notifications_controller.h"

#include "services/net/rest_call.h"
#include "services/platform/notification_service.h"
#include "services/stores/file_logger.h"
#include "state/updates/notification_rules.h"

using namespace Qt::Literals::StringLiterals;

NotificationsController::NotificationsController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_in(std::move(inputs))
{
}

NotificationsController::~NotificationsController() = default;

QList<NotificationModel> NotificationsController::visible() const
{
    return NotificationRules::filtered(m_all, m_groups);
}

bool NotificationsController::hasUnread() const
{
    return std::any_of(m_all.begin(), m_all.end(),
                       [](const NotificationModel& n) { return !n.isRead(); });
}

QCoro::Task<void> NotificationsController::fetch()
{
    m_loading = true;
    Q_EMIT changed();
    const QStringList types = NotificationRules::selectedTypes(m_groups);
    NotificationService* service = m_in.service;
    auto request = m_fetch.run([service, types] { return service->fetchNotifications(types); });
    auto outcome = co_await std::move(request);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        FileLogger::log(u"[NOTIFICATIONS_PAGE] ❌ Failed to fetch notifications: "_s +
                        RestCall::messageText(outcome.error()));
    } else {
        m_all = outcome.value();
    }
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<void> NotificationsController::toggleGroup(QString key)
{
    m_groups = NotificationRules::toggledGroup(m_groups, key);
    auto running = fetch();
    co_await std::move(running);
}

void NotificationsController::setRead(const QString& id, bool read)
{
    for (NotificationModel& notification : m_all) {
        if (notification.id() == id) {
            notification = NotificationRules::withRead(notification, read);
        }
    }
    Q_EMIT changed();
}

QCoro::Task<void> NotificationsController::open(QString id)
{
    const auto found = std::find_if(m_all.begin(), m_all.end(),
                                    [&](const NotificationModel& n) { return n.id() == id; });
    if (found == m_all.end()) {
        co_return;
    }
    const std::optional<JsonObject> data = found->data();
    if (!found->isRead()) {
        setRead(id, true);
        if (!m_in.signedIn || m_in.signedIn()) {
            NotificationService* service = m_in.service;
            auto request =
                m_marks.run([service, id] { return service->markNotificationAsRead(id); });
            auto outcome = co_await std::move(request);
            if (outcome.dropped()) {
                co_return;
            }
            if (!outcome.succeeded() || !outcome.value()) {
                FileLogger::log(u"[NOTIFICATIONS_PAGE] ❌ Failed to mark notification as read on "
                                "server: "_s +
                                id + u", Error: the service refused it"_s);
                setRead(id, false);
                FileLogger::log(u"[NOTIFICATIONS_PAGE] 🔄 Reverted UI state due to server error for "
                                "notification: "_s +
                                id);
            }
        }
    }
    if (data && !data->isEmpty()) {
        m_in.service->navigateBasedOnNotification(*data);
    } else {
        FileLogger::log(u"[NOTIFICATIONS_PAGE] ❓ No data payload, cannot navigate"_s);
    }
}

QCoro::Task<void> NotificationsController::markAllRead()
{
    if (m_markAll.isPending()) {
        co_return;
    }
    bool accepted = true;
    if (!m_in.signedIn || m_in.signedIn()) {
        NotificationService* service = m_in.service;
        auto request = m_markAll.run([service] { return service->markAllAsRead(); });
        Q_EMIT changed();
        auto outcome = co_await std::move(request);
        if (outcome.dropped()) {
            co_return;
        }
        accepted = outcome.succeeded() && outcome.value();
    }
    if (accepted) {
        for (NotificationModel& notification : m_all) {
            notification = NotificationRules::withRead(notification, true);
        }
    } else {
        Q_EMIT failed(u"I couldn't mark your notifications as read."_s);
    }
    Q_EMIT changed();
}
