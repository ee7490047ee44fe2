#pragma once

#include "models/connection_stream_settings.h"
#include "services/net/request_scope.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <optional>

// The state of one account of the manage-accounts sheet: its stream as the service holds it,
// "Sync now" and the sign-in of a reconnect, one of the two at a time (the pending call is the
// busy flag). Every change ends in changed(); the outcome of a sync or a sign-in is announced
// after it.
//
// Lifetime: owned by its row. Destroying it aborts the read, sync or sign-in still running;
// nothing is announced after. UI thread only.
class ManageAccountController final : public QObject {
    Q_OBJECT
public:
    explicit ManageAccountController(QString connectionId, QObject* parent = nullptr);
    ~ManageAccountController() override;

    [[nodiscard]] const std::optional<ConnectionStreamSettings>& stream() const { return m_stream; }
    // Until the first read ends.
    [[nodiscard]] bool isLoadingStatus() const { return !m_statusRead; }
    // A read of the stream is under way.
    [[nodiscard]] bool isReadingStatus() const { return m_status.isPending(); }
    [[nodiscard]] bool isSyncing() const { return m_sync.isPending(); }
    [[nodiscard]] bool isReconnecting() const { return m_signIn.isPending(); }
    // Set by a successful "Sync now"; kept in memory only.
    [[nodiscard]] bool hasSynced() const { return m_synced; }

    // A failed read gives no stream. The newest read wins.
    QCoro::Task<void> loadStatus();
    // Nothing while a sync or a sign-in runs.
    QCoro::Task<void> sync();
    // Nothing while a sync or a sign-in runs, or before the stream is read.
    QCoro::Task<void> signIn();

Q_SIGNALS:
    void changed();
    void syncEnded(bool synced);
    // The sign-in's answer ("status", "message", ...).
    void signedIn(const QMap<QString, QString>& result);
    // The text of the sign-in's failure.
    void signInFailed(const QString& error);

private:
    QString m_connectionId;
    std::optional<ConnectionStreamSettings> m_stream;
    bool m_statusRead = false;
    bool m_synced = false;
    PendingRequest m_status;
    PendingRequest m_sync;
    PendingRequest m_signIn;
};
