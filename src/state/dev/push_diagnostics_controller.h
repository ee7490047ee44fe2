#pragma once

#include "models/json_object.h"
#include "models/notification_type.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <functional>

class NotificationService;

// The push diagnostics page's work: the token diagnostics, the service's test push and
// credential check, the device registration, the permission request, a local test
// notification per kind and the failed-notification history. Every step appends lines to the
// log, oldest first; tokens appear only masked. The busy flag is on while a diagnostics run, a
// registration, a check, a test send, a permission request or a clearing runs (the first to
// finish clears it); loading the history and the local tests leave it alone.
//
// Lifetime: owned by its page. A step still running when the controller goes appends nothing
// after. UI thread only.
class PushDiagnosticsController final : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    struct Inputs {
        // Empty members take this platform's defaults (FcmDiagnostics, NotificationPayloadTester,
        // and a permission request that fails: no push client is set up here).
        std::function<QCoro::Task<Json>()> tokenDiagnostics;
        std::function<QCoro::Task<Json>()> verifyServerCredentials;
        std::function<QCoro::Task<Json>()> sendTestNotification;
        std::function<QCoro::Task<void>()> requestPermission;
        std::function<QCoro::Task<void>(NotificationType, QString title, QString body)> simulate;
        // Registration and the history; must outlive the controller.
        NotificationService* notifications = nullptr;
    };

    explicit PushDiagnosticsController(Inputs inputs, QObject* parent = nullptr);
    ~PushDiagnosticsController() override;

    [[nodiscard]] const QStringList& lines() const { return m_lines; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] const QList<JsonObject>& failedNotifications() const { return m_failed; }

    // The first diagnostics run and the history, started together (what opening does).
    void open();
    QCoro::Task<void> runDiagnostics();
    QCoro::Task<void> loadFailedNotifications();
    QCoro::Task<void> registerDevice();
    QCoro::Task<void> verifyServerCredentials();
    QCoro::Task<void> sendTestNotification();
    QCoro::Task<void> requestPermissions();
    QCoro::Task<void> testNotificationType(NotificationType type);
    QCoro::Task<void> clearFailedNotifications();

    // The first 15 characters and "..."; a token of 15 or fewer characters as it is.
    [[nodiscard]] static QString maskToken(const QString& token);
    // The lines a finished diagnostics run writes for `diagnostics`.
    [[nodiscard]] static QStringList diagnosticsLines(const Json& diagnostics);
    // "day/month hour:minute" without leading zeros ("5/3 9:7"), in the zone the text names;
    // the current local time for an absent or unreadable text.
    [[nodiscard]] static QString recordTime(const std::optional<QString>& timestamp);

Q_SIGNALS:
    void changed();
    // After a step whose end scrolls the log to its last line.
    void scrollToEnd();

private:
    void append(const QString& line);
    void setBusy(bool busy);
    QCoro::Task<void> serverCall(std::function<QCoro::Task<Json>()> call, QString start,
                                 QString succeeded, QString failed, QString errorPrefix);

    Inputs m_in;
    QStringList m_lines;
    QList<JsonObject> m_failed;
    bool m_busy = false;
};
