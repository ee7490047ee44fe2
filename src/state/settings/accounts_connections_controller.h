#pragma once

#include "models/connection_health_issue.h"
#include "models/product_connection.h"
#include "services/net/request_scope.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <optional>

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

    // The provider key of a platform's display name ("Google Drive" → its key).
    [[nodiscard]] static QString providerKey(const QString& platform);
    // The sign-in of a provider (or one product of it) in the browser: the reply's fields, with
    // "status" "success" when it connected; a failure to start it is raised.
    [[nodiscard]] static QCoro::Task<QMap<QString, QString>> signIn(QString key,
                                                                    std::optional<QString> product);
    // Whether the service disconnected the provider of `platform`, a product, or one account of
    // a product. Nothing is applied here: the page reloads after.
    [[nodiscard]] static QCoro::Task<bool> disconnectProvider(const QString& platform);
    [[nodiscard]] static QCoro::Task<bool> disconnectProduct(QString product);
    [[nodiscard]] static QCoro::Task<bool> disconnectConnection(QString connectionId);

private:
    Phase m_phase = Phase::loading;
    QMap<QString, bool> m_providers;
    QList<ProductConnection> m_products;
    QList<ConnectionHealthIssue> m_issues;
    // The three reads of the newest reload.
    RequestScope m_loads;
};
