#pragma once

#include "models/notification_model.h"
#include "services/net/request_scope.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <functional>

class NotificationService;

// The notifications inbox: the history filtered on the service by type groups (in the order
// chosen), the read mark set at once on a tap and put back when the service refuses it, then
// the notification's location; "Mark all as read" marks the list only once the service took it.
//
// Lifetime: owned by its page. Destroying it aborts the requests still running; nothing is
// announced after. UI thread only.
class NotificationsController final : public QObject {
    Q_OBJECT
public:
    struct Inputs {
        // Required; outlives the controller.
        NotificationService* service = nullptr;
        // Whether someone is signed in: the read marks are sent only then.
        std::function<bool()> signedIn;
    };

    explicit NotificationsController(Inputs inputs, QObject* parent = nullptr);
    ~NotificationsController() override;

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isMarkingAll() const { return m_markAll.isPending(); }
    [[nodiscard]] const QList<NotificationModel>& notifications() const { return m_all; }
    [[nodiscard]] QList<NotificationModel> visible() const;
    [[nodiscard]] const QStringList& selectedGroups() const { return m_groups; }
    [[nodiscard]] bool hasUnread() const;

    QCoro::Task<void> fetch();
    // Toggles a group of NotificationRules::groups(), then fetches again.
    QCoro::Task<void> toggleGroup(QString key);
    // Marks it read (when unread), then opens its location.
    QCoro::Task<void> open(QString id);
    QCoro::Task<void> markAllRead();

Q_SIGNALS:
    void changed();
    void failed(const QString& message);

private:
    void setRead(const QString& id, bool read);

    Inputs m_in;
    QList<NotificationModel> m_all;
    QStringList m_groups;
    bool m_loading = true;
    PendingRequest m_fetch;
    PendingRequest m_markAll;
    RequestScope m_marks;
};
