#include "state/settings/accounts_connections_controller.h"

#include "models/oauth_connection.h"
#include "services/rest/connections/connection_settings_service.h"
#include "services/rest/connections/oauth_connection_service.h"

#include <exception>
#include <utility>

AccountsConnectionsController::AccountsConnectionsController(QObject* parent)
    : QObject(parent)
{
}

AccountsConnectionsController::~AccountsConnectionsController()
{
    // The dropped caller resumes from here, while every member is still there.
    m_loads.cancelAll();
}

QCoro::Task<bool> AccountsConnectionsController::load()
{
    // An older reload still running is dropped. The three run together, each with a token of
    // its own so that closing the page aborts every one.
    m_loads.cancelAll();
    auto connections = m_loads.run([] { return OAuthConnectionService::fetchConnections(); });
    auto products = m_loads.run([] { return OAuthConnectionService::fetchProductConnections(); });
    auto issues = m_loads.run([] { return ConnectionSettingsService::fetchHealthIssues(); });
    auto connectionsRead = co_await std::move(connections);
    auto productsRead = co_await std::move(products);
    auto issuesRead = co_await std::move(issues);
    if (connectionsRead.dropped() || productsRead.dropped() || issuesRead.dropped()) {
        co_return false;
    }
    for (const std::exception_ptr& error :
         {connectionsRead.error(), productsRead.error(), issuesRead.error()}) {
        if (error) {
            std::rethrow_exception(error);
        }
    }
    QMap<QString, bool> providers;
    for (const OAuthConnection& connection : connectionsRead.value()) {
        providers.insert(connection.provider(), connection.connected());
    }
    m_providers = std::move(providers);
    m_products = std::move(productsRead.value());
    m_issues = std::move(issuesRead.value());
    m_phase = Phase::content;
    co_return true;
}

QString AccountsConnectionsController::providerKey(const QString& platform)
{
    return OAuthConnectionService::providerKey(platform);
}

QCoro::Task<QMap<QString, QString>>
AccountsConnectionsController::signIn(QString key, std::optional<QString> product)
{
    return OAuthConnectionService::connect(std::move(key), std::move(product));
}

QCoro::Task<bool> AccountsConnectionsController::disconnectProvider(const QString& platform)
{
    return OAuthConnectionService::disconnectProvider(providerKey(platform));
}

QCoro::Task<bool> AccountsConnectionsController::disconnectProduct(QString product)
{
    return OAuthConnectionService::disconnectProduct(std::move(product));
}

QCoro::Task<bool> AccountsConnectionsController::disconnectConnection(QString connectionId)
{
    return OAuthConnectionService::disconnectConnection(std::move(connectionId));
}
