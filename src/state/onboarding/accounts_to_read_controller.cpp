#include "state/onboarding/accounts_to_read_controller.h"

#include "services/rest/connections/oauth_connection_service.h"
#include "utils/async_errors.h"

#include <utility>

AccountsToReadController::Inputs AccountsToReadController::overService()
{
    return {[] { return OAuthConnectionService::fetchConnections(); },
            [](QString provider) { return OAuthConnectionService::connect(std::move(provider)); }};
}

AccountsToReadController::AccountsToReadController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_in(std::move(inputs))
{
}

AccountsToReadController::~AccountsToReadController() = default;

QCoro::Task<void> AccountsToReadController::refreshConnections()
{
    auto reading = m_requests.run(m_in.fetchConnections);
    RequestOutcome<QList<OAuthConnection>> outcome = co_await std::move(reading);
    if (outcome.dropped()) {
        co_return;
    }
    const QList<OAuthConnection> connections =
        outcome.succeeded() ? outcome.value() : QList<OAuthConnection>();
    m_connected.clear();
    for (const OAuthConnection& connection : connections) {
        if (!connection.connected()) {
            continue;
        }
        m_connected.insert(connection.provider());
        if (!m_selected.contains(connection.provider())) {
            m_selected.append(connection.provider());
        }
    }
    Q_EMIT changed();
    Q_EMIT picksReported();
}

void AccountsToReadController::tap(const QString& key)
{
    if (m_connected.contains(key)) {
        if (m_selected.contains(key)) {
            if (m_selected.size() > 1) {
                m_selected.removeAll(key);
            }
        } else {
            m_selected.append(key);
        }
        m_errors.remove(key);
        Q_EMIT changed();
        Q_EMIT picksReported();
        return;
    }
    if (m_connecting) {
        return;
    }
    AsyncErrors::detach(connectPlatform(key));
}

QCoro::Task<void> AccountsToReadController::connectPlatform(QString key)
{
    m_connecting = key;
    m_errors.remove(key);
    Q_EMIT changed();
    auto connecting = m_requests.run([connect = m_in.connect, key] { return connect(key); });
    RequestOutcome<QMap<QString, QString>> connected = co_await std::move(connecting);
    if (connected.dropped()) {
        co_return;
    }
    std::exception_ptr failure = connected.error();
    if (!failure) {
        QPointer<AccountsToReadController> self(this);
        co_await refreshConnections();
        if (!self) {
            co_return;
        }
    }
    m_connecting.reset();
    if (failure) {
        const QString text = AsyncErrors::describe(failure);
        if (!text.contains(QStringLiteral("CANCELED")) &&
            !text.contains(QStringLiteral("cancelled"))) {
            m_errors.insert(key, QString::fromUtf8(kConnectFailed));
        }
        Q_EMIT changed();
        co_return;
    }
    if (connected.value().value(QStringLiteral("status")) == QStringLiteral("success")) {
        if (!m_selected.contains(key)) {
            m_selected.append(key);
        }
        Q_EMIT changed();
        Q_EMIT picksReported();
    } else {
        m_errors.insert(key, QString::fromUtf8(kConnectFailed));
        Q_EMIT changed();
    }
}
