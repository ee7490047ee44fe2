#pragma once

#include "models/oauth_attach_assets_result.h"
#include "models/oauth_available_assets_result.h"
#include "models/oauth_connection.h"
#include "models/product_connection.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <optional>

// Lists, starts, attaches and ends the connections to outside accounts on the authentication
// host. All operations are static and go through the shared HTTP client. Ids and provider keys
// are percent-encoded as one path segment each. UI thread only.
class OAuthConnectionService final {
public:
    // Listing and disconnecting never fail: a failure is a debug line and an empty list or false.
    [[nodiscard]] static QCoro::Task<QList<OAuthConnection>> fetchConnections();
    [[nodiscard]] static QCoro::Task<QList<ProductConnection>> fetchProductConnections();
    [[nodiscard]] static QCoro::Task<bool> disconnectProvider(QString provider);
    [[nodiscard]] static QCoro::Task<bool> disconnectProduct(QString productId);
    [[nodiscard]] static QCoro::Task<bool> disconnectConnection(QString connectionId);

    // These pass their failures on (DioException, JsonReadError).
    [[nodiscard]] static QCoro::Task<OAuthAvailableAssetsResult>
    fetchAvailableAssets(QString connectionId);
    [[nodiscard]] static QCoro::Task<OAuthAttachAssetsResult> attachAssets(QString connectionId,
                                                                           QStringList assetIds);

    // Starts a connection and runs the consent page in the web-authentication facility. The
    // consent address carries a fresh random "state", which the callback must carry back. The
    // answer holds every query parameter of the callback, with "status", "message" and
    // "provider" always present. Failures reach the caller: DioException, WebAuthenticationError
    // (its text holds "CANCELED" or "cancelled" when the user closed the window),
    // std::runtime_error "Failed to get connection token" when the service's answer lacks the
    // token or a consent path on the authentication host, or std::runtime_error "The connection
    // could not be confirmed" for a callback without that state or with another.
    [[nodiscard]] static QCoro::Task<QMap<QString, QString>>
    connect(QString provider, std::optional<QString> product = std::nullopt);

    // The canonical provider key of a display name ("Twitter / X" -> "twitter", "YouTube" ->
    // "google", "LinkedIn Community" -> "linkedinCommunity"); other names in lower case.
    [[nodiscard]] static QString providerKey(const QString& displayName);

    OAuthConnectionService() = delete;
};
