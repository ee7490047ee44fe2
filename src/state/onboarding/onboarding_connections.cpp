#include "state/onboarding/onboarding_connections.h"

#include "services/rest/connections/oauth_connection_service.h"
#include "state/onboarding/parallel_requests.h"

namespace OnboardingConnections {

bool isCancelled(const QString& failure)
{
    return failure.contains(QLatin1String("CANCELED")) ||
           failure.contains(QLatin1String("cancelled"));
}

QHash<QString, bool> mapConnections(const QList<OAuthConnection>& connections)
{
    QHash<QString, bool> map;
    for (const OAuthConnection& connection : connections) {
        map.insert(connection.provider(), connection.connected());
    }
    return map;
}

bool productConnected(const QList<ProductConnection>& products, const QString& product)
{
    for (const ProductConnection& entry : products) {
        if (entry.product() == product && entry.connected()) {
            return true;
        }
    }
    return false;
}

QCoro::Task<ConnectionStatus> readConnectionStatus()
{
    ParallelRequests reads;
    QCoro::Task<QList<OAuthConnection>> providers =
        reads.start([] { return OAuthConnectionService::fetchConnections(); });
    QCoro::Task<QList<ProductConnection>> products =
        reads.start([] { return OAuthConnectionService::fetchProductConnections(); });
    ConnectionStatus status;
    status.providers = mapConnections(co_await std::move(providers));
    status.products = co_await std::move(products);
    co_return status;
}

} // namespace OnboardingConnections
