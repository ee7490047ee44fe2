#pragma once

#include "models/oauth_connection.h"
#include "services/net/request_scope.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <functional>
#include <optional>

// The picks of "Which accounts should I read for you?". They start as {"twitter"}; every
// provider found connected is added (also one the section shows no tile for) and nothing is
// unpicked by a refresh. Tapping a connected platform picks or unpicks it (the last pick stays);
// tapping one that is not connected starts its sign-in flow (one at a time) and picks it when the
// flow succeeds and the connections were read again. A failed flow sets kConnectFailed for its
// platform; a cancelled one sets nothing. UI thread only.
//
// Lifetime: owned by the section. Destroying the controller aborts its requests; nothing of it
// is touched after.
class AccountsToReadController final : public QObject {
    Q_OBJECT
public:
    static constexpr auto kConnectFailed = "Couldn't connect. Try again.";

    struct Inputs {
        // The user's account connections; a failure reads as none.
        std::function<QCoro::Task<QList<OAuthConnection>>()> fetchConnections;
        // Runs the sign-in flow of a provider; answers the callback's parameters ("status" is
        // "success" when it connected).
        std::function<QCoro::Task<QMap<QString, QString>>(QString provider)> connect;
    };
    // Over the shared connection service.
    [[nodiscard]] static Inputs overService();

    explicit AccountsToReadController(Inputs inputs = overService(), QObject* parent = nullptr);
    ~AccountsToReadController() override;

    // The picks in the order they were made.
    [[nodiscard]] const QStringList& selected() const { return m_selected; }
    [[nodiscard]] const QSet<QString>& connected() const { return m_connected; }
    [[nodiscard]] const std::optional<QString>& connecting() const { return m_connecting; }
    [[nodiscard]] QString errorOf(const QString& key) const { return m_errors.value(key); }

    void tap(const QString& key);
    // Reads the connections again. Never throws.
    QCoro::Task<void> refreshConnections();

Q_SIGNALS:
    // Anything above changed.
    void changed();
    // The picks were read again or changed (emitted after changed()).
    void picksReported();

private:
    QCoro::Task<void> connectPlatform(QString key);

    Inputs m_in;
    RequestScope m_requests;
    QStringList m_selected{QStringLiteral("twitter")};
    QSet<QString> m_connected;
    std::optional<QString> m_connecting;
    QHash<QString, QString> m_errors;
};
