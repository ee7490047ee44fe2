#pragma once

#include <QMap>
#include <QString>

#include <qcorotask.h>

#include <optional>

// Lists, starts, attaches and ends the connections to outside accounts on the authentication
// host. All operations are static and go through the shared HTTP client.
class OAuthConnectionService final {
public:
    // Starts a connection and runs the consent page in the web-authentication facility. The
    // answer holds every query parameter of the callback, with "status", "message" and
    // "provider" always present. Failures reach the caller.
    [[nodiscard]] static QCoro::Task<QMap<QString, QString>>
    connect(QString provider, std::optional<QString> product = std::nullopt);

    OAuthConnectionService() = delete;
};
