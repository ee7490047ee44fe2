#include "state/settings/manage_account_controller.h"

#include "services/rest/connections/connection_settings_service.h"
#include "services/rest/connections/oauth_connection_service.h"

#include <exception>
#include <utility>

ManageAccountController::ManageAccountController(QString connectionId, QObject* parent)
    : QObject(parent)
    , m_connectionId(std::move(connectionId))
{
}

ManageAccountController::~ManageAccountController()
{
    // The dropped callers resume from here, while every member is still there, and announce
    // nothing.
    blockSignals(true);
    m_status.cancel();
    m_sync.cancel();
    m_signIn.cancel();
    blockSignals(false);
}

QCoro::Task<void> ManageAccountController::loadStatus()
{
    auto read = co_await m_status.run(
        [this] { return ConnectionSettingsService::fetchByConnectionId(m_connectionId); });
    if (read.dropped()) {
        co_return;
    }
    m_stream = read.succeeded() ? std::move(read.value()) : std::nullopt;
    m_statusRead = true;
    Q_EMIT changed();
}

QCoro::Task<void> ManageAccountController::sync()
{
    if (isSyncing() || isReconnecting()) {
        co_return;
    }
    auto syncing =
        m_sync.run([this] { return ConnectionSettingsService::syncNow(m_connectionId); });
    Q_EMIT changed();
    auto outcome = co_await std::move(syncing);
    if (outcome.dropped()) {
        co_return;
    }
    const bool ok = outcome.succeeded() && outcome.value();
    m_synced = m_synced || ok;
    Q_EMIT changed();
    Q_EMIT syncEnded(ok);
}

QCoro::Task<void> ManageAccountController::signIn()
{
    if (isReconnecting() || isSyncing() || !m_stream) {
        co_return;
    }
    auto signingIn = m_signIn.run(
        [this] { return OAuthConnectionService::connect(m_stream->provider(), std::nullopt); });
    Q_EMIT changed();
    auto outcome = co_await std::move(signingIn);
    if (outcome.dropped()) {
        co_return;
    }
    Q_EMIT changed();
    if (outcome.failed()) {
        try {
            outcome.rethrow();
        } catch (const std::exception& error) {
            Q_EMIT signInFailed(QString::fromUtf8(error.what()));
        }
        co_return;
    }
    Q_EMIT signedIn(outcome.value());
}
