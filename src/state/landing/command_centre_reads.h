#pragma once

#include "models/audit_report.h"
#include "services/net/request_scope.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <optional>

// What the command centre reads when it opens: the platforms with a connected account and the
// latest audit. A failed read is logged and leaves its part empty; the audit is loading until its
// read has ended either way.
//
// Lifetime: owned by its page. Destroying it aborts both reads (their requests are cancelled) and
// nothing of the page runs afterwards. UI thread only.
class CommandCentreReads final : public QObject {
    Q_OBJECT
public:
    struct Readers {
        std::function<QCoro::Task<QSet<QString>>()> connectedPlatforms;
        std::function<QCoro::Task<std::optional<AuditReport>>()> latestAudit;
    };

    explicit CommandCentreReads(Readers readers, QObject* parent = nullptr);
    ~CommandCentreReads() override;

    // Both reads, at once.
    void start();

    [[nodiscard]] const QSet<QString>& connectedPlatforms() const { return m_connected; }
    [[nodiscard]] bool isAuditLoading() const { return m_auditRead.isPending(); }
    [[nodiscard]] const std::optional<AuditReport>& latestAudit() const { return m_audit; }

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> readConnectedPlatforms();
    QCoro::Task<void> readLatestAudit();

    Readers m_readers;
    QSet<QString> m_connected;
    std::optional<AuditReport> m_audit;
    // Last, so that they are destroyed first: a read still running is told it was dropped.
    PendingRequest m_platformsRead;
    PendingRequest m_auditRead;
};
