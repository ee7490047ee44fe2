#pragma once

#include "models/email_thread.h"
#include "services/net/request_scope.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <optional>

// The state of one e-mail thread's page: its messages once loaded, or none when the service has
// no such thread (the service never fails: a failed read reads as no thread). Loads once, when
// started. Every change ends in changed().
//
// Lifetime: owned by the page. Destroying it aborts the load still running; nothing is
// announced after. UI thread only.
class EmailThreadController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, missing, content };

    explicit EmailThreadController(QString threadKey, QObject* parent = nullptr);

    // The load, not awaited.
    void start();
    QCoro::Task<void> load();

    [[nodiscard]] const QString& threadKey() const { return m_threadKey; }
    [[nodiscard]] Phase phase() const;
    [[nodiscard]] bool isLoading() const { return phase() == Phase::loading; }
    [[nodiscard]] const std::optional<EmailThreadDetail>& detail() const { return m_detail; }

Q_SIGNALS:
    void changed();

private:
    QString m_threadKey;
    PendingRequest m_load;
    bool m_loaded = false;
    std::optional<EmailThreadDetail> m_detail;
};
