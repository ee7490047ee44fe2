#pragma once

#include "models/connection_health_issue.h"
#include "models/product_connection.h"
#include "services/net/request_scope.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <qcorotask.h>

// The live state of the accounts and connections settings: which providers are connected, the
// product connections with their accounts, and the connections that need a look. The three are
// fetched together and applied together; of overlapping reloads only the newest applies, so an
// older answer never shows a disconnected account as connected again.
//
// Lifetime: owned by its page. Destroying it aborts the reload still running; nothing is applied
// after. UI thread only.
class AccountsConnectionsController final : public QObject {
    Q_OBJECT
public:
    // Loading until the first load has been applied; later reloads keep the content shown.
    enum class Phase { loading, content };

    explicit AccountsConnectionsController(QObject* parent = nullptr);
    ~AccountsConnectionsController() override;

    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] bool isReloading() const { return !m_loads.isIdle(); }
    // By provider key.
    [[nodiscard]] const QMap<QString, bool>& connectedProviders() const { return m_providers; }
    [[nodiscard]] const QList<ProductConnection>& productConnections() const { return m_products; }
    [[nodiscard]] const QList<ConnectionHealthIssue>& healthIssues() const { return m_issues; }

    // Fetches the three and applies them: true once applied, false when a newer reload replaced
    // this one or the controller was destroyed meanwhile.
    QCoro::Task<bool> load();

private:
    Phase m_phase = Phase::loading;
    QMap<QString, bool> m_providers;
    QList<ProductConnection> m_products;
    QList<ConnectionHealthIssue> m_issues;
    // The three reads of the newest reload.
    RequestScope m_loads;
};
