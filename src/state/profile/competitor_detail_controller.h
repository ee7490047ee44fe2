#pragma once

#include "services/net/request_scope.h"
#include "services/rest/knowledge/competitor_service.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <optional>

// The state of one competitor's page: its detail once read, or the error text of a read that gave
// none. The newest load wins. Every change ends in changed().
//
// Lifetime: owned by its page. Destroying it aborts the load still running; nothing is announced
// after. UI thread only.
class CompetitorDetailController final : public QObject {
    Q_OBJECT
public:
    CompetitorDetailController(CompetitorService service, QString competitorUserId,
                               QObject* parent = nullptr);
    ~CompetitorDetailController() override;

    [[nodiscard]] const QString& competitorUserId() const { return m_id; }
    // Before the first load ends, and while a load runs.
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const std::optional<CompetitorDetail>& detail() const { return m_detail; }

    QCoro::Task<void> load();

Q_SIGNALS:
    void changed();

private:
    CompetitorService m_service;
    QString m_id;
    std::optional<CompetitorDetail> m_detail;
    bool m_loading = true;
    std::optional<QString> m_error;
    PendingRequest m_load;
};
