#pragma once

#include "services/net/request_scope.h"
#include "services/rest/knowledge/competitor_service.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcorotask.h>

// The state of the profile's competitors section: the tracked rows, read when asked (a failed
// read gives no rows; a reload never shows the placeholder again), and their removal, which takes
// a row off at once and puts the rows back (removeFailed()) when the service refuses. Every change
// of the rows ends in changed().
//
// Lifetime: owned by its section. Destroying it aborts the read and removals still running;
// nothing is announced after. UI thread only.
class CompetitorsSectionController final : public QObject {
    Q_OBJECT
public:
    explicit CompetitorsSectionController(CompetitorService service, QObject* parent = nullptr);
    ~CompetitorsSectionController() override;

    // Until the first read ends.
    [[nodiscard]] bool isLoading() const { return !m_loaded; }
    [[nodiscard]] const QList<Competitor>& rows() const { return m_rows; }
    // The service the add dialog sends through.
    [[nodiscard]] const CompetitorService& service() const { return m_service; }

    // The newest read wins.
    QCoro::Task<void> load();
    QCoro::Task<void> remove(Competitor row);

Q_SIGNALS:
    void changed();
    void removeFailed();

private:
    CompetitorService m_service;
    QList<Competitor> m_rows;
    bool m_loaded = false;
    PendingRequest m_load;
    RequestScope m_removals;
};
