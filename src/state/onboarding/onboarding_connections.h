#pragma once

#include "models/oauth_connection.h"
#include "models/product_connection.h"

#include <QHash>
#include <QList>
#include <QString>

#include <qcorotask.h>

// What the onboarding connect and subjects steps read of the user's outside connections.
namespace OnboardingConnections {

// Whether a failed sign-in was closed by the user (its text holds "CANCELED" or "cancelled").
[[nodiscard]] bool isCancelled(const QString& failure);

// Provider -> connected of the listed connections; a later entry for a provider wins.
[[nodiscard]] QHash<QString, bool> mapConnections(const QList<OAuthConnection>& connections);
// Whether some product connection of `product` is connected.
[[nodiscard]] bool productConnected(const QList<ProductConnection>& products,
                                    const QString& product);

// Both connection lists, read together (each empty when its read failed).
struct ConnectionStatus {
    QHash<QString, bool> providers;
    QList<ProductConnection> products;
};
// Both reads start at once, before the first suspension.
[[nodiscard]] QCoro::Task<ConnectionStatus> readConnectionStatus();

} // namespace OnboardingConnections
